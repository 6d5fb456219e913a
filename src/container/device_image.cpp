/*
 * Builds images whose pixel counts are a logical size times a screen ratio, and converts sizes and
 * rectangles between the two units. Sizes round up on the way to device pixels and down on the way
 * back, so at ratios of 1 or more a new image reports the logical size it was made with.
 */
#include "container/device_image.h"

#include <cmath>

#include "container/image_shift.h"

namespace orvix {
namespace {

// The 1e-9 keeps floating-point noise just above a whole number from adding a pixel; 101 at ratio
// 1.25 is 126.25 and gives 127.
int Device(int logical, qreal ratio) { return static_cast<int>(std::ceil(logical * ratio - 1e-9)); }

bool Whole(qreal v) { return std::abs(v - std::round(v)) < 1e-9; }

}  // namespace

QImage NewDeviceImage(int logicalWidth, int logicalHeight, QImage::Format format, qreal ratio) {
  QImage image(Device(logicalWidth, ratio), Device(logicalHeight, ratio), format);
  if (!image.isNull()) image.setDevicePixelRatio(ratio);
  return image;
}

int LogicalWidth(const QImage& image) {
  return static_cast<int>(std::floor(image.width() / image.devicePixelRatio() + 1e-9));
}

int LogicalHeight(const QImage& image) {
  return static_cast<int>(std::floor(image.height() / image.devicePixelRatio() + 1e-9));
}

QRect LogicalRect(const QImage& image) { return {0, 0, LogicalWidth(image), LogicalHeight(image)}; }

QRect DeviceRect(const QRect& logical, qreal ratio) {
  if (ratio == 1) return logical;
  const int left = static_cast<int>(std::floor(logical.left() * ratio + 1e-9));
  const int top = static_cast<int>(std::floor(logical.top() * ratio + 1e-9));
  return QRect(left, top, Device(logical.left() + logical.width(), ratio) - left,
               Device(logical.top() + logical.height(), ratio) - top);
}

bool ShiftDeviceImage(QImage& image, int dx, int dy) {
  const qreal r = image.devicePixelRatio();
  // At ratio 1.5 a shift by 2 is 3 device pixels and goes ahead, while a shift by 1 would be 1.5
  // and is refused.
  if (!Whole(dx * r) || !Whole(dy * r)) return false;
  ShiftImageInPlace(image, static_cast<int>(std::lround(dx * r)), static_cast<int>(std::lround(dy * r)));
  return true;
}

}  // namespace orvix
