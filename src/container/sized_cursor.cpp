#include "container/sized_cursor.h"

#include <cmath>

#include <QPixmap>
#include <QWidget>

namespace orvix {

QCursor SizedCursor(const QCursor& cursor, qreal ratio) {
  if (cursor.shape() != Qt::BitmapCursor || ratio <= 1) return cursor;
  const QPixmap picture = cursor.pixmap();
  if (picture.isNull() || picture.devicePixelRatio() >= ratio) return cursor;
  // Whole ratios keep the pixel art's hard edges; others need smoothing.
  const bool whole = std::abs(ratio - std::round(ratio)) < 1e-9;
  QPixmap sized = picture.scaled(picture.size() * ratio / picture.devicePixelRatio(), Qt::KeepAspectRatio,
                                 whole ? Qt::FastTransformation : Qt::SmoothTransformation);
  sized.setDevicePixelRatio(ratio);
  // The window system places the picture's pixels as they are, hot spot
  // included: it moves with the picture's enlargement (the zoom cursor's
  // point would otherwise land on the lens's rim).
  const QPoint spot = cursor.hotSpot();
  return QCursor(sized, int(std::lround(spot.x() * ratio)), int(std::lround(spot.y() * ratio)));
}

void TScreenCursor::Set(QWidget& widget, TCursor cursor) {
  FCursor = cursor;
  const qreal ratio = widget.devicePixelRatioF();
  // Enlarging a picture on every move of the pointer would be wasted work.
  if (FSized.first != cursor || FRatio != ratio) {
    FSized = {cursor, SizedCursor(ScreenCursor(cursor), ratio)};
    FRatio = ratio;
  }
  widget.setCursor(FSized.second);
}

}  // namespace orvix
