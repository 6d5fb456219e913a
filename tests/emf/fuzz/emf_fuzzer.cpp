// libFuzzer target over the EMF parser and player: whatever the bytes, parsing
// and playing must neither crash, hang nor allocate without bound. Built and
// run by scripts/fuzz.

#include "emf/emf_picture.h"
#include "emf/player/emf_player.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Fonts need an application object; the offscreen platform needs no screen.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "emf_fuzzer";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parsed = orvix::emf::TEmfPicture::TryParse(std::span<const std::uint8_t>(data, size));
  if (!parsed.Picture) return 0;
  // A small odd-sized target keeps iterations fast and still exercises the
  // mapping of frame and target; stretching is what the viewer does.
  static QImage image(67, 43, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  orvix::emf::play(painter, *parsed.Picture, QRectF(3, 2, 61, 39));
  return 0;
}
