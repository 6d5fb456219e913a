/*
 * Converts between logical and device pixels for images that carry a pixel ratio. Sizes round up
 * on creation and down when read back, so a 5 pixel width at ratio 1.5 is stored as 8 and still
 * reads as 5.
 */
#include "container/device_image.h"

#include <cmath>

#include "container/image_shift.h"

namespace orvix {
namespace {

// The 1e-9 absorbs floating-point noise, so a product a hair above 11 does not become 12.
int Device(int Logical, qreal Ratio) { return static_cast<int>(std::ceil(Logical * Ratio - 1e-9)); }

bool Whole(qreal V) { return std::abs(V - std::round(V)) < 1e-9; }

}  // namespace

QImage NewDeviceImage(int LogicalWidth, int LogicalHeight, QImage::Format Format, qreal Ratio) {
  QImage image(Device(LogicalWidth, Ratio), Device(LogicalHeight, Ratio), Format);
  if (!image.isNull()) image.setDevicePixelRatio(Ratio);
  return image;
}

int LogicalWidth(const QImage& Image) {
  return static_cast<int>(std::floor(Image.width() / Image.devicePixelRatio() + 1e-9));
}

int LogicalHeight(const QImage& Image) {
  return static_cast<int>(std::floor(Image.height() / Image.devicePixelRatio() + 1e-9));
}

QRect LogicalRect(const QImage& Image) { return {0, 0, LogicalWidth(Image), LogicalHeight(Image)}; }

QRect DeviceRect(const QRect& Logical, qreal Ratio) {
  if (Ratio == 1) return Logical;
  const int left = static_cast<int>(std::floor(Logical.left() * Ratio + 1e-9));
  const int top = static_cast<int>(std::floor(Logical.top() * Ratio + 1e-9));
  // The far edge rounds up and the near edge down: left 1, width 1 at ratio 1.5 covers device
  // pixels 1 and 2.
  return QRect(left, top, Device(Logical.left() + Logical.width(), Ratio) - left,
               Device(Logical.top() + Logical.height(), Ratio) - top);
}

bool ShiftDeviceImage(QImage& Image, int DX, int DY) {
  const qreal r = Image.devicePixelRatio();
  // At ratio 1.5 a shift of 2 moves 3 device pixels, while a shift of 1 is refused.
  if (!Whole(DX * r) || !Whole(DY * r)) return false;
  ShiftImageInPlace(Image, static_cast<int>(std::lround(DX * r)), static_cast<int>(std::lround(DY * r)));
  return true;
}

}  // namespace orvix
