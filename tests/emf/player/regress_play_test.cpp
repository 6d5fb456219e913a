// Damaged pictures found by fuzzing, played into a small image: playback must
// survive whatever the parser let through.

#include "playback_helpers.h"

#include "emf/emf_picture.h"

#include <QDir>

#include <gtest/gtest.h>

namespace orvix::emf {
namespace {

TEST(RegressionSamplesTest, PlayWithoutCrashing) {
  const QDir dir(QStringLiteral(ORVIX_SOURCE_DIR "/tests/emf/data/regress"));
  int played = 0;
  for (const QString& name : dir.entryList(QDir::Files)) {
    SCOPED_TRACE(name.toStdString());
    const TEmfParseResult result = TEmfPicture::TryParse(test::ReadBytes(dir.filePath(name)));
    if (!result.Picture) continue;
    // Stretched and shrunk: the mapping of frame to target is part of what broke.
    for (const QSize size : {QSize(67, 43), QSize(640, 480)}) test::PlayOnWhite(*result.Picture, size);
    ++played;
  }
  if (played == 0) GTEST_SKIP() << "no playable regression samples in " << dir.path().toStdString();
}

}  // namespace
}  // namespace orvix::emf
