// `orvix render --print` run inside a program that has no application of
// widgets: the page is printed all the same, and none is made for it (a
// widget made without one would end the program).

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/one_layer_map.h"
#include "tools/orvix/commands.h"

namespace orvix {
namespace {

TEST(RenderPrint, PrintsWithoutAnApplicationOfWidgets) {
  ASSERT_EQ(QCoreApplication::instance(), nullptr);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString pdf = dir.filePath("page.pdf");
  const QString map = dir.filePath("map.orvixmap");
  ASSERT_TRUE(test::WriteBytes(
      map, test::PackedOneLayerMap({.Title = "\xCA\xE0\xF0\xF2\xE0", .Fill = {16, 16, 224}, .Extent = {0, 400, 400, 0}})));
  ASSERT_EQ(tool::RunRender({map.toStdString(), "--print", "-o", pdf.toStdString()}), 0);
  EXPECT_EQ(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
  QFile page(pdf);
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  EXPECT_TRUE(page.readAll().trimmed().endsWith("%%EOF"));
}

}  // namespace
}  // namespace orvix
