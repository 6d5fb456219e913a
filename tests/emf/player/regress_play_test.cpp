// Damaged pictures found by fuzzing, played into a small image: playback must
// survive whatever the parser let through.

#include "emf/emf_picture.h"
#include "emf/player/emf_player.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace orvix::emf {
namespace {

TEST(RegressionSamplesTest, PlayWithoutCrashing) {
  if (QGuiApplication::instance() == nullptr) {
    static int argc = 1;
    static char name[] = "emf_player_tests";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
  }
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(ORVIX_SOURCE_DIR) / "tests/emf/data/regress";
  int files = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (!entry.is_regular_file()) continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const TEmfParseResult result = TEmfPicture::TryParse(bytes);
    if (!result.Picture) continue;
    // Stretched and shrunk: the mapping of frame to target is part of what broke.
    for (const QSize size : {QSize(67, 43), QSize(640, 480)}) {
      QImage image(size, QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::white);
      QPainter painter(&image);
      play(painter, *result.Picture, QRectF(QPointF(0, 0), size));
    }
    ++files;
  }
  if (files == 0) GTEST_SKIP() << "no playable regression samples in " << dir;
}

}  // namespace
}  // namespace orvix::emf
