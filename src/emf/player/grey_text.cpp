#include "emf/player/grey_text.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>

#include <cmath>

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

}  // namespace

bool DrawGreyText(QPainter& painter, const QColor& colour, const QRectF& bounds,
                  const std::function<void(QPainter&)>& draw) {
  const QPaintEngine* engine = painter.paintEngine();
  if (engine == nullptr || engine->type() != QPaintEngine::Raster || !engine->hasFeature(QPaintEngine::BlendModes))
    return false;
  const double ratio = painter.device()->devicePixelRatio();
  const QRect box = DeviceBox(painter, bounds, ratio);
  if (box.isEmpty()) return true;

  QImage mask(box.size(), QImage::Format_Alpha8);
  mask.fill(0);
  {
    QPainter coverage(&mask);
    coverage.setRenderHint(QPainter::TextAntialiasing, true);
    coverage.setTransform(painter.combinedTransform() * QTransform::fromScale(ratio, ratio) *
                          QTransform::fromTranslate(-box.x(), -box.y()));
    coverage.setFont(painter.font());
    coverage.setPen(QColor(0, 0, 0));
    draw(coverage);
  }

  // A channel lighter than the text is darkened, one darker lightened, each
  // by its side of the ramp: two passes that touch only their own channels.
  QImage darken(box.size(), QImage::Format_ARGB32_Premultiplied);
  QImage lighten(box.size(), QImage::Format_ARGB32_Premultiplied);
  darken.fill(0);
  lighten.fill(0);
  const QRgb text = colour.rgb();
  for (int y = 0; y < box.height(); ++y) {
    const uchar* in = mask.constScanLine(y);
    auto* down = reinterpret_cast<QRgb*>(darken.scanLine(y));
    auto* up = reinterpret_cast<QRgb*>(lighten.scanLine(y));
    for (int x = 0; x < box.width(); ++x) {
      const int level = GreyLevel(in[x]);
      if (level == 0) continue;
      down[x] = qPremultiply(qRgba(qRed(text), qGreen(text), qBlue(text), 255 - kGreyRamp[std::size_t(16 - level)]));
      up[x] = qPremultiply(qRgba(qRed(text), qGreen(text), qBlue(text), kGreyRamp[std::size_t(level)]));
    }
  }
  darken.setDevicePixelRatio(ratio);
  lighten.setDevicePixelRatio(ratio);
  painter.save();
  painter.resetTransform();
  const QPointF at(box.x() / ratio, box.y() / ratio);
  painter.setCompositionMode(QPainter::CompositionMode_Darken);
  painter.drawImage(at, darken);
  painter.setCompositionMode(QPainter::CompositionMode_Lighten);
  painter.drawImage(at, lighten);
  painter.restore();
  return true;
}

}  // namespace orvix::emf
