#include "emf/player/grey_text.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

namespace orvix::emf {

// Black text on white shows levels 2-16 as exactly these greys (16 - l);
// white text on a dark fill gives the same table from the other side, and
// level 15 (248). It is 255 (l / 16)^0.43, rounded.
const std::array<std::uint8_t, 17> kGreyRamp = {0,   77,  104, 124, 140, 154, 167, 178, 189,
                                                199, 208, 217, 225, 233, 240, 248, 255};

int GreyBlend(int destination, int text, int level) {
  if (level == 0) return destination;
  if (destination > text) return text + (destination - text) * kGreyRamp[std::size_t(16 - level)] / 255;
  return text - (text - destination) * (255 - kGreyRamp[std::size_t(level)]) / 255;
}

namespace {

// The device pixels the glyphs may reach, within the device and its clip.
QRect DeviceBox(const QPainter& painter, const QRectF& bounds, double ratio) {
  const QTransform toDevice = painter.combinedTransform() * QTransform::fromScale(ratio, ratio);
  QRect box = toDevice.mapRect(bounds).toAlignedRect();
  const QPaintDevice* device = painter.device();
  box &= QRect(0, 0, device->width() * int(std::ceil(ratio)), device->height() * int(std::ceil(ratio)));
  if (painter.hasClipping()) box &= toDevice.mapRect(painter.clipBoundingRect()).toAlignedRect();
  return box;
}

// The painter's device when its pixels can be read: an image of a format the blend reads.
const QImage* ReadableImage(const QPainter& painter) {
  const QPaintDevice* device = painter.device();
  if (device == nullptr || device->devType() != QInternal::Image) return nullptr;
  const auto* image = static_cast<const QImage*>(device);
  const QImage::Format format = image->format();
  return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied ? image : nullptr;
}

// GreyLevel of each coverage, looked up rather than computed per pixel.
constexpr std::array<std::uint8_t, 256> kLevelOfCoverage = [] {
  std::array<std::uint8_t, 256> levels{};
  for (int c = 0; c < 256; ++c) levels[std::size_t(c)] = std::uint8_t(GreyLevel(c));
  return levels;
}();

// `image`, at least `size` and of `format`; kept when it is large enough.
void Fit(QImage& image, QSize size, QImage::Format format) {
  if (image.format() != format) image = QImage();
  if (image.width() >= size.width() && image.height() >= size.height()) return;
  image = QImage(size.expandedTo(image.size()), format);
}

}  // namespace

void TGreyText::Cover(const QPainter& painter, const QRect& box, double ratio,
                      const std::function<void(QPainter&)>& draw) {
  // The mask is clear but for the last string's ink, cleared after it.
  if (FMask.width() < box.width() || FMask.height() < box.height()) {
    if (FCoverage.isActive()) FCoverage.end();
    FMask = QImage(box.size().expandedTo(FMask.size()), QImage::Format_ARGB32_Premultiplied);
    FMask.fill(0);
  }
  // The painter stays on the mask from string to string, as beginning one
  // costs more than drawing a label; a play that goes on in another thread
  // begins it again there.
  if (FCoverage.isActive() && FCoverageThread != std::this_thread::get_id()) FCoverage.end();
  if (!FCoverage.isActive()) {
    FCoverageThread = std::this_thread::get_id();
    FCoverage.begin(&FMask);
    FCoverage.setRenderHint(QPainter::TextAntialiasing, true);
    FCoverage.setPen(QColor(0, 0, 0));
  }
  FCoverage.resetTransform();  // the clip is set in device pixels
  FCoverage.setClipRect(QRect(QPoint(0, 0), box.size()));
  FCoverage.setTransform(painter.combinedTransform() * QTransform::fromScale(ratio, ratio) *
                         QTransform::fromTranslate(-box.x(), -box.y()));
  // Setting a font costs a resolve and a copy even when it is the same one.
  if (FCoverage.font() != painter.font()) FCoverage.setFont(painter.font());
  draw(FCoverage);
}

namespace {

// Whether `count` pixels from `r` are all clear: eight at a time, which the
// compiler turns into a few wide loads, as most rows of a label's box are.
bool Empty(const QRgb* r, int count) {
  int x = 0;
  for (; x + 8 <= count; x += 8) {
    QRgb any = 0;
    for (int i = 0; i < 8; ++i) any |= r[x + i];
    if (any != 0) return false;
  }
  QRgb any = 0;
  for (; x < count; ++x) any |= r[x];
  return any == 0;
}

}  // namespace

QRect TGreyText::InkBox(QSize size) const {
  // Most of the box is empty or inside the ink's bounds: the first and last
  // rows with any coverage are found from the top and the bottom, and
  // between them only the columns outside the bounds found so far are read.
  const int width = size.width();
  const auto row = [this](int y) { return reinterpret_cast<const QRgb*>(FMask.constScanLine(y)); };
  const auto firstInk = [](const QRgb* r, int from, int to) {  // in [from, to), or to
    for (int x = from; x < to; ++x)
      if (r[x] != 0) return x;
    return to;
  };
  const auto lastInk = [](const QRgb* r, int from, int to) {  // in [from, to), or from - 1
    for (int x = to - 1; x >= from; --x)
      if (r[x] != 0) return x;
    return from - 1;
  };
  int top = 0;
  while (top < size.height() && Empty(row(top), width)) ++top;
  if (top == size.height()) return QRect();
  int bottom = size.height() - 1;
  while (Empty(row(bottom), width)) --bottom;
  int left = firstInk(row(top), 0, width), right = lastInk(row(top), left, width);
  for (int y = top + 1; y <= bottom; ++y) {
    const QRgb* r = row(y);
    if (left > 0 && !Empty(r, left)) left = firstInk(r, 0, left);
    if (right + 1 < width && !Empty(r + right + 1, width - right - 1)) right = lastInk(r, right + 1, width);
  }
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

void TGreyText::Clear(const QRect& ink) {
  for (int y = ink.top(); y <= ink.bottom(); ++y)
    std::memset(FMask.scanLine(y) + 4 * ink.x(), 0, 4 * std::size_t(ink.width()));
}

// The destination's pixels under the ink with the text blended in, opaque:
// drawn over the destination through the painter's clip as a plain copy. Where the destination is not opaque (a transparent
// layer) the text goes over it at the darker side's alpha.
void TGreyText::Blend(const QImage& destination, const QRect& ink, QPoint at, QRgb text) {
  // Each channel's result by level and destination value, made once per text colour.
  if (!FTableMade || FTableColour != (text & 0xFFFFFFu)) {
    for (int l = 0; l <= 16; ++l)
      for (int d = 0; d < 256; ++d) {
        FTable[0][std::size_t(l)][std::size_t(d)] = std::uint8_t(GreyBlend(d, qRed(text), l));
        FTable[1][std::size_t(l)][std::size_t(d)] = std::uint8_t(GreyBlend(d, qGreen(text), l));
        FTable[2][std::size_t(l)][std::size_t(d)] = std::uint8_t(GreyBlend(d, qBlue(text), l));
      }
    FTableColour = text & 0xFFFFFFu;
    FTableMade = true;
  }
  // A destination without alpha is opaque throughout, whatever its pixels'
  // top bytes; so is what is blended onto it, which Qt then copies row by
  // row instead of reading each pixel's alpha.
  const bool opaque = destination.format() == QImage::Format_RGB32;
  Fit(FBlended, ink.size(), opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
  const auto& red = FTable[0];
  const auto& green = FTable[1];
  const auto& blue = FTable[2];
  for (int y = 0; y < ink.height(); ++y) {
    const auto* level = reinterpret_cast<const QRgb*>(FMask.constScanLine(ink.y() + y)) + ink.x();
    const auto* under = reinterpret_cast<const QRgb*>(destination.constScanLine(at.y() + y)) + at.x();
    auto* row = reinterpret_cast<QRgb*>(FBlended.scanLine(y));
    const int width = ink.width();
    // Level 0 gives the destination back, which copies onto itself: no
    // branch on the level, which no predictor guesses.
    if (opaque) {
      for (int x = 0; x < width; ++x) {
        const std::size_t l = kLevelOfCoverage[qAlpha(level[x])];
        const QRgb d = under[x];
        row[x] = qRgb(red[l][qRed(d)], green[l][qGreen(d)], blue[l][qBlue(d)]);
      }
      continue;
    }
    for (int x = 0; x < width; ++x) {
      const std::size_t l = kLevelOfCoverage[qAlpha(level[x])];
      const QRgb d = under[x];
      if (qAlpha(d) == 255)
        row[x] = qRgb(red[l][qRed(d)], green[l][qGreen(d)], blue[l][qBlue(d)]);
      else
        row[x] = l == 0 ? 0 : qPremultiply(qRgba(qRed(text), qGreen(text), qBlue(text), 255 - kGreyRamp[16 - l]));
    }
  }
}

// Where the device cannot be read: a channel lighter than the text is
// darkened, one darker lightened, each by its side of the ramp, in two
// passes that touch only their own channels.
void TGreyText::DrawInTwoPasses(QPainter& painter, QPoint at, const QRect& ink, double ratio, QRgb text) const {
  QImage darken(ink.size(), QImage::Format_ARGB32_Premultiplied);
  QImage lighten(ink.size(), QImage::Format_ARGB32_Premultiplied);
  darken.fill(0);
  lighten.fill(0);
  for (int y = 0; y < ink.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(FMask.constScanLine(ink.y() + y)) + ink.x();
    auto* down = reinterpret_cast<QRgb*>(darken.scanLine(y));
    auto* up = reinterpret_cast<QRgb*>(lighten.scanLine(y));
    for (int x = 0; x < ink.width(); ++x) {
      const int level = GreyLevel(qAlpha(in[x]));
      if (level == 0) continue;
      down[x] = qPremultiply(qRgba(qRed(text), qGreen(text), qBlue(text), 255 - kGreyRamp[std::size_t(16 - level)]));
      up[x] = qPremultiply(qRgba(qRed(text), qGreen(text), qBlue(text), kGreyRamp[std::size_t(level)]));
    }
  }
  darken.setDevicePixelRatio(ratio);
  lighten.setDevicePixelRatio(ratio);
  const QPointF to(at.x() / ratio, at.y() / ratio);
  painter.setCompositionMode(QPainter::CompositionMode_Darken);
  painter.drawImage(to, darken);
  painter.setCompositionMode(QPainter::CompositionMode_Lighten);
  painter.drawImage(to, lighten);
}

bool TGreyText::Draw(QPainter& painter, const QColor& colour, const QRectF& bounds,
                     const std::function<void(QPainter&)>& draw) {
  const QPaintEngine* engine = painter.paintEngine();
  if (engine == nullptr || engine->type() != QPaintEngine::Raster || !engine->hasFeature(QPaintEngine::BlendModes))
    return false;
  // Canvases of several device pixels a pixel keep Qt's blend: bands of one
  // such canvas came out differing from one piece through the mask.
  const double ratio = painter.device()->devicePixelRatio();
  if (ratio != 1) return false;
  const QImage* destination = ReadableImage(painter);
  QRect box = DeviceBox(painter, bounds, ratio);
  if (destination != nullptr) box &= destination->rect();
  if (box.isEmpty()) return true;
  Cover(painter, box, ratio, draw);
  const QRect ink = InkBox(box.size());
  if (ink.isNull()) return true;
  // The ink is placed in device pixels: the world transform undoes the
  // window and viewport for it. Only that changes here, and the composition
  // mode for two passes: a whole save and restore costs more than a label.
  const QTransform world = painter.worldTransform();
  bool invertible = false;
  const QTransform undo = painter.combinedTransform().inverted(&invertible) * world;
  if (invertible) painter.setWorldTransform(undo);
  if (!invertible) {
    // Nothing shows through a mapping that flattens the device.
  } else if (destination != nullptr) {
    const QPainter::CompositionMode mode = painter.compositionMode();
    if (mode != QPainter::CompositionMode_SourceOver) painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    Blend(*destination, ink, box.topLeft() + ink.topLeft(), colour.rgb());
    // Target and source both given: the source is in the buffer's pixels whatever the device's pixel ratio.
    const QRectF target(QPointF(box.x() + ink.x(), box.y() + ink.y()) / ratio, QSizeF(ink.size()) / ratio);
    painter.drawImage(target, FBlended, QRectF(QPointF(0, 0), QSizeF(ink.size())));
    if (mode != QPainter::CompositionMode_SourceOver) painter.setCompositionMode(mode);
  } else {
    const QPainter::CompositionMode mode = painter.compositionMode();
    DrawInTwoPasses(painter, box.topLeft() + ink.topLeft(), ink, ratio, colour.rgb());
    painter.setCompositionMode(mode);
  }
  painter.setWorldTransform(world);
  Clear(ink);
  return true;
}

}  // namespace orvix::emf
