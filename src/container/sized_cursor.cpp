#include "container/sized_cursor.h"

#include <cmath>

#include <QPixmap>
#include <QWidget>

namespace orvix {

QCursor SizedCursor(const QCursor& Cursor, qreal Ratio) {
  if (Cursor.shape() != Qt::BitmapCursor || Ratio <= 1) return Cursor;
  const QPixmap picture = Cursor.pixmap();
  if (picture.isNull() || picture.devicePixelRatio() >= Ratio) return Cursor;
  // Whole ratios keep the pixel art's hard edges; others need smoothing.
  const bool whole = std::abs(Ratio - std::round(Ratio)) < 1e-9;
  QPixmap sized = picture.scaled(picture.size() * Ratio / picture.devicePixelRatio(), Qt::KeepAspectRatio,
                                 whole ? Qt::FastTransformation : Qt::SmoothTransformation);
  sized.setDevicePixelRatio(Ratio);
  // The window system places the picture's pixels as they are, hot spot
  // included: it moves with the picture's enlargement (the zoom cursor's
  // point would otherwise land on the lens's rim).
  const QPoint spot = Cursor.hotSpot();
  return QCursor(sized, int(std::lround(spot.x() * Ratio)), int(std::lround(spot.y() * Ratio)));
}

void TScreenCursor::Set(QWidget& Widget, TCursor Cursor) {
  FCursor = Cursor;
  const qreal ratio = Widget.devicePixelRatioF();
  // Enlarging a picture on every move of the pointer would be wasted work.
  if (FSized.first != Cursor || FRatio != ratio) {
    FSized = {Cursor, SizedCursor(ScreenCursor(Cursor), ratio)};
    FRatio = ratio;
  }
  Widget.setCursor(FSized.second);
}

}  // namespace orvix
