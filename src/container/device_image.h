#pragma once
// Off-screen pictures kept in device pixels: an image of a logical size
// times the screen's pixel ratio, which painters address in logical pixels,
// so lines and text are drawn at the screen's own resolution.

#include <QImage>
#include <QRect>

namespace orvix {

// Null when memory runs out.
QImage NewDeviceImage(int logicalWidth, int logicalHeight, QImage::Format format, qreal ratio);
// The logical size the image covers (whole pixels, rounded down).
int LogicalWidth(const QImage& image);
int LogicalHeight(const QImage& image);
QRect LogicalRect(const QImage& image);
// The device pixels under a logical rectangle.
QRect DeviceRect(const QRect& logical, qreal ratio);
// Moves the picture by DX, DY logical pixels; false, the image untouched,
// when that is no whole number of device pixels.
bool ShiftDeviceImage(QImage& image, int dx, int dy);

}  // namespace orvix
