// Pictures made by the writer, played by the player, against golden images of
// the reference renderer (GDI under Wine): NAME.png at 800 x 600 and
// NAME_WxH.png stretched to other sizes. To remake the goldens after changing
// a scene: run this test with --gtest_also_run_disabled_tests
// --gtest_filter='*WriteScenePictures*', then render each
// tests/emf/data/writer/NAME.emf with the reference's `render.sh NAME.emf W H
// NAME_WxH.png` (plain NAME.png for 800 600).

#include "image_compare.h"
#include "writer_scenes.h"

#include "emf/emf_picture.h"
#include "emf/player/emf_player.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <fstream>

namespace orvix::test {
namespace {

const QString kGoldenDir = QStringLiteral(ORVIX_SOURCE_DIR "/tests/emf/data/writer");

QImage Play(const std::vector<std::uint8_t>& bytes, QSize size) {
  const auto picture = emf::TEmfPicture::Parse(bytes);
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  emf::play(painter, *picture, QRectF(QPointF(0, 0), size));
  painter.end();
  return image.convertToFormat(QImage::Format_RGB32);
}

class WriterPlaybackTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (QGuiApplication::instance() == nullptr) {
      static int argc = 1;
      static char name[] = "emf_player_tests";
      static char* argv[] = {name, nullptr};
      new QGuiApplication(argc, argv);
    }
  }
};

TEST_F(WriterPlaybackTest, PlaysLikeTheReferenceRenderer) {
  for (const WriterScene& scene : WriterScenes()) {
    const QString name = QString::fromStdString(scene.name);
    const QStringList goldens = QDir(kGoldenDir).entryList({name + ".png", name + "_*x*.png"}, QDir::Files);
    ASSERT_FALSE(goldens.isEmpty()) << "missing golden image for " << scene.name;
    for (const QString& file : goldens) {
      SCOPED_TRACE(file.toStdString());
      const QImage golden(kGoldenDir + "/" + file);
      ASSERT_FALSE(golden.isNull());
      const QImage actual = Play(scene.emf, golden.size());
      const ImageAgreement agreement = CompareImages(actual, golden);
      const double budget = scene.hasText ? 0.97 : 0.99;
      if (agreement.Worst() < budget) {
        const QString out = QDir::temp().filePath("orvix-" + QFileInfo(file).completeBaseName());
        actual.save(out + "-actual.png");
        SaveDiffImage(actual, golden, out + "-diff.png");
        ADD_FAILURE() << "agreement " << agreement.forward << " / " << agreement.backward << " below " << budget
                      << "; see " << out.toStdString() << "-{actual,diff}.png";
      }
    }
  }
}

// Writes the scenes' pictures for the reference renderer; run by hand.
TEST_F(WriterPlaybackTest, DISABLED_WriteScenePictures) {
  QDir().mkpath(kGoldenDir);
  for (const WriterScene& scene : WriterScenes()) {
    std::ofstream out((kGoldenDir + "/" + QString::fromStdString(scene.name) + ".emf").toStdString(),
                      std::ios::binary);
    out.write(reinterpret_cast<const char*>(scene.emf.data()), std::streamsize(scene.emf.size()));
    ASSERT_TRUE(out.good());
  }
}

}  // namespace
}  // namespace orvix::test
