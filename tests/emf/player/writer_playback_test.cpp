// Pictures made by the writer, played by the player, against golden images of
// the reference renderer (GDI under Wine): NAME.png at 800 x 600 and
// NAME_WxH.png stretched to other sizes. To remake the goldens after changing
// a scene: run this test with --gtest_also_run_disabled_tests
// --gtest_filter='*WriteScenePictures*', then render each
// tests/emf/data/writer/NAME.emf with the reference's `render.sh NAME.emf W H
// NAME_WxH.png` (plain NAME.png for 800 600).

#include "tests/support/image_compare.h"
#include "playback_helpers.h"
#include "writer_scenes.h"

#include "emf/emf_picture.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <fstream>

namespace orvix::test {
namespace {

const QString kGoldenDir = QStringLiteral(ORVIX_SOURCE_DIR "/tests/emf/data/writer");

TEST(WriterPlaybackTest, PlaysLikeTheReferenceRenderer) {
  for (const WriterScene& scene : WriterScenes()) {
    const QString name = QString::fromStdString(scene.name);
    const QStringList goldens = QDir(kGoldenDir).entryList({name + ".png", name + "_*x*.png"}, QDir::Files);
    ASSERT_FALSE(goldens.isEmpty()) << "missing golden image for " << scene.name;
    for (const QString& file : goldens) {
      SCOPED_TRACE(file.toStdString());
      const QImage golden(kGoldenDir + "/" + file);
      ASSERT_FALSE(golden.isNull());
      const QImage actual = PlayOnWhite(*emf::TEmfPicture::Parse(scene.emf), golden.size());
      const ImageAgreement agreement = CompareImages(actual, golden);
      const double budget = scene.hasText ? 0.97 : 0.99;
      if (agreement.Worst() < budget) {
        QDir().mkpath(QStringLiteral(ORVIX_TEST_OUTPUT_DIR));
        const QString out = QStringLiteral(ORVIX_TEST_OUTPUT_DIR "/") + QFileInfo(file).completeBaseName();
        actual.save(out + "-actual.png");
        SaveDiffImage(actual, golden, out + "-diff.png");
        ADD_FAILURE() << "agreement " << agreement.forward << " / " << agreement.backward << " below " << budget
                      << "; see " << out.toStdString() << "-{actual,diff}.png";
      }
    }
  }
}

// Writes the scenes' pictures for the reference renderer; run by hand.
TEST(WriterPlaybackTest, DISABLED_WriteScenePictures) {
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
