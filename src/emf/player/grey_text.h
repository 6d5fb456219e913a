#pragma once
// Smoothed glyphs blended as GDI blends its grey text: coverage cut to 17
// levels and each colour channel moved towards the text colour through a
// fixed ramp, instead of Qt's linear blend (which carries far more ink).

#include <QColor>
#include <QPainter>
#include <QRectF>

#include <array>
#include <cstdint>
#include <functional>
#include <thread>

namespace orvix::emf {

// GDI's grey ramp, level 0 to 16: how far a channel lighter than the text is
// left of its way to the text at level 16 - l, and how far a darker one goes
// at level l (out of 255). Measured from the reference renderer's pictures.
extern const std::array<std::uint8_t, 17> kGreyRamp;

// The level of an 8-bit coverage, 0 (nothing) to 16 (full); levels 0 and 1 draw nothing.
constexpr int GreyLevel(int coverage) {
  const int level = (coverage * 16 + 128) >> 8;
  return level <= 1 ? 0 : level;
}

// The largest em, in device pixels, drawn with the grey blend.
constexpr int kGreyTextMaxEm = 255;

// One channel of `destination` after text of channel `text` at coverage level `level`.
int GreyBlend(int destination, int text, int level);

// Draws smoothed glyphs as grey text, keeping the buffers it needs between
// strings: a map has thousands of labels.
class TGreyText {
 public:
  // Draws what `draw` paints with a pen of full coverage (glyphs, in the
  // painter's transform as it is) as grey text of `colour`. `bounds` holds
  // the glyphs in the painter's logical coordinates. False when the
  // painter's device cannot blend channel by channel (a printer): then
  // nothing is drawn.
  bool Draw(QPainter& painter, const QColor& colour, const QRectF& bounds, const std::function<void(QPainter&)>& draw);

 private:
  // The coverage of the glyphs over `box` (device pixels) into FMask's top left.
  void Cover(const QPainter& painter, const QRect& box, double ratio, const std::function<void(QPainter&)>& draw);
  // The part of FMask's `size` with any coverage; Clear makes it empty again.
  QRect InkBox(QSize size) const;
  void Clear(const QRect& ink);
  // Into FBlended's top left: the destination under the ink with the text blended in.
  void Blend(const QImage& destination, const QRect& ink, QPoint at, QRgb text);
  // `at`: the ink's top left on the device.
  void DrawInTwoPasses(QPainter& painter, QPoint at, const QRect& ink, double ratio, QRgb text) const;

  // The glyphs' coverage in its alpha, grown as strings need, clear between
  // them. Premultiplied ARGB: Qt blits cached glyphs onto it, where it
  // would draw each glyph's outline anew onto an alpha-only image.
  QImage FMask;
  // On FMask from string to string (declared after it: it ends first).
  QPainter FCoverage;
  std::thread::id FCoverageThread;
  QImage FBlended;  // RGB32 over an opaque canvas, else ARGB32_Premultiplied; grown as strings need
  // GreyBlend by channel, level and destination value for FTableColour.
  std::array<std::array<std::array<std::uint8_t, 256>, 17>, 3> FTable{};
  QRgb FTableColour = 0;
  bool FTableMade = false;
};

}  // namespace orvix::emf
