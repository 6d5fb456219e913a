#include "container/sized_cursor.h"

#include <cmath>

#include <QPixmap>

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
  // The hot spot is in logical pixels and so stays where it was.
  return QCursor(sized, Cursor.hotSpot().x(), Cursor.hotSpot().y());
}

}  // namespace orvix
