#pragma once
// Off-screen pictures kept in device pixels: an image of a logical size
// times the screen's pixel ratio, which painters address in logical pixels,
// so lines and text are drawn at the screen's own resolution.

#include <QImage>
#include <QRect>

namespace orvix {

// Null when memory runs out.
QImage NewDeviceImage(int LogicalWidth, int LogicalHeight, QImage::Format Format, qreal Ratio);
// The logical size the image covers (whole pixels, rounded down).
int LogicalWidth(const QImage& Image);
int LogicalHeight(const QImage& Image);
QRect LogicalRect(const QImage& Image);
// The device pixels under a logical rectangle.
QRect DeviceRect(const QRect& Logical, qreal Ratio);
// Moves the picture by DX, DY logical pixels; false, the image untouched,
// when that is no whole number of device pixels.
bool ShiftDeviceImage(QImage& Image, int DX, int DY);

}  // namespace orvix
