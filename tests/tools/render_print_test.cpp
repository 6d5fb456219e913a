// `orvix render --print` run inside a program that has no application of
// widgets: the page is printed all the same, and none is made for it (a
// widget made without one would end the program).

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

#include "document/map_viewer_data.h"
#include "document/memory_stream.h"
#include "emf/writer/emf_writer.h"
#include "tools/orvix/commands.h"

namespace orvix {
namespace {

QString WriteMap(const QTemporaryDir& dir) {
  emf::TEmfWriter w({});
  w.SelectObject(w.CreateSolidBrush({16, 16, 224}));
  w.Rectangle({0, 0, 1000, 1000});
  TMapViewerData document;
  document.Title = "\xCA\xE0\xF0\xF2\xE0";  // "Карта"
  document.SetLayerCount(1);
  document.Layer(0).Visible = 1;
  document.Layer(0).Extent = {0, 400, 400, 0};
  document.Layer(0).SetPicture(w.Finish());
  TMemoryStream out;
  document.SaveToStream(out);
  const std::vector<uint8_t> bytes = out.TakeBytes();
  const QString path = dir.filePath("map.orvixmap");
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
  return path;
}

TEST(RenderPrint, PrintsWithoutAnApplicationOfWidgets) {
  ASSERT_EQ(QCoreApplication::instance(), nullptr);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString pdf = dir.filePath("page.pdf");
  ASSERT_EQ(tool::RunRender({WriteMap(dir).toStdString(), "--print", "-o", pdf.toStdString()}), 0);
  EXPECT_EQ(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
  QFile page(pdf);
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  EXPECT_TRUE(page.readAll().trimmed().endsWith("%%EOF"));
}

}  // namespace
}  // namespace orvix
