/*
 * Paints the about picture into a 320 by 193 pixmap, strictly from back to front: background
 * gradient, contour lines, title band, emblem, texts, link line and finally the frame. Each step
 * paints over the earlier ones, so reordering them would hide parts. All positions are fixed
 * pixels, and the two named rectangles must agree with the link areas that the about window places
 * over the picture. The drawing helpers save and restore the painter, so their pens, brushes and
 * clip do not leak into the text steps.
 */
#include "viewer/about_window.h"

#include "viewer/texts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace orvix {

namespace {

// Both link areas of the window lie over these texts.
const QRect kMakerRect(53, 6, 168, 13);
const QRect kAddressRect(1, 152, 145, 14);

QFont PixelFont(int pixels, bool bold = false) {
  QFont font(QStringLiteral("Tahoma"));
  font.setStyleHint(QFont::SansSerif);
  // Sizes are in pixels, not points, so that the text keeps fitting the fixed rectangles whatever
  // the screen's DPI.
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

void DrawContours(QPainter& painter, const QRect& area) {
  painter.save();
  painter.setClipRect(area);
  painter.setPen(QPen(QColor(120, 170, 190, 90), 1.0));
  painter.setBrush(Qt::NoBrush);
  for (int i = 0; i < 7; ++i) {
    QPainterPath path;
    const qreal y = area.top() + 10 + i * 16;
    // Each curve starts and ends 10 pixels outside the area, and the clip cuts it off cleanly at
    // the edges. With the area's top at 26, the base heights run 36, 52 and so on to 132.
    path.moveTo(area.left() - 10, y + 8);
    path.cubicTo(area.left() + 80, y - 18, area.left() + 170, y + 26, area.right() + 10, y - 4);
    painter.drawPath(path);
  }
  painter.restore();
}

// A folded map sheet with a location pin: the program's emblem.
void DrawEmblem(QPainter& painter, const QRect& box) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal w = box.width() / 3.0;
  const QColor panels[] = {QColor(76, 140, 84), QColor(224, 196, 120), QColor(86, 150, 200)};
  for (int i = 0; i < 3; ++i) {
    const qreal x = box.left() + i * w;
    // The lift alternates 0, 6, 0, so neighbouring panels meet in a zigzag fold: the first panel's
    // right edge runs from top + 6 to bottom, and the second panel's left edge has the same ends.
    const qreal lift = (i % 2 == 0) ? 0 : 6;
    QPolygonF panel;
    panel << QPointF(x, box.top() + lift) << QPointF(x + w, box.top() + 6 - lift)
          << QPointF(x + w, box.bottom() - lift) << QPointF(x, box.bottom() - 6 + lift);
    painter.setPen(QPen(QColor(40, 60, 80), 1.2));
    painter.setBrush(panels[i]);
    painter.drawPolygon(panel);
  }
  // The pin is built from its tip: two mirrored curves rise 36 pixels and meet at the head, so
  // moving this one point moves the whole pin and its white hole.
  const QPointF tip(box.center().x() + 2, box.center().y() + 10);
  QPainterPath pin;
  pin.moveTo(tip);
  pin.cubicTo(tip + QPointF(-16, -18), tip + QPointF(-12, -36), tip + QPointF(0, -36));
  pin.cubicTo(tip + QPointF(12, -36), tip + QPointF(16, -18), tip);
  painter.setPen(QPen(QColor(120, 20, 20), 1.2));
  painter.setBrush(QColor(210, 48, 48));
  painter.drawPath(pin);
  painter.setBrush(Qt::white);
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(tip + QPointF(0, -25), 4.5, 4.5);
  painter.restore();
}

// The address as people write it: without the scheme and the final slash.
QString DisplayAddress(QString address) {
  for (const auto* scheme : {"https://", "http://"})
    if (address.startsWith(QLatin1String(scheme), Qt::CaseInsensitive)) address.remove(0, int(qstrlen(scheme)));
  if (address.endsWith(u'/')) address.chop(1);
  return address;
}

}  // namespace

QPixmap MakeAboutPicture(const QString& webAddress) {
  QPixmap picture(320, 193);
  QPainter painter(&picture);
  const QRect all = picture.rect();

  QLinearGradient body(0, 0, 0, all.height());
  body.setColorAt(0, QColor(246, 249, 252));
  body.setColorAt(1, QColor(222, 232, 240));
  // A new QPixmap has undefined content, so this fill has to cover the whole rectangle before
  // anything else is drawn.
  painter.fillRect(all, body);
  DrawContours(painter, QRect(0, 26, 320, 120));

  QLinearGradient band(0, 0, 0, 26);
  band.setColorAt(0, QColor(34, 74, 122));
  band.setColorAt(1, QColor(22, 52, 92));
  painter.fillRect(QRect(0, 0, 320, 26), band);
  painter.setFont(PixelFont(11, true));
  painter.setPen(QColor(255, 236, 170));
  painter.drawText(kMakerRect, Qt::AlignCenter, QString::fromUtf8(texts::kAboutMaker));

  DrawEmblem(painter, QRect(22, 48, 66, 70));
  painter.setPen(QColor(22, 52, 92));
  painter.setFont(PixelFont(26, true));
  painter.drawText(QRect(100, 44, 215, 34), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(texts::kAboutProduct));
  painter.setFont(PixelFont(12));
  painter.setPen(QColor(50, 70, 90));
  painter.drawText(QRect(102, 80, 215, 16), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(texts::kAboutSubtitle));
  painter.setFont(PixelFont(11));
  painter.drawText(QRect(102, 98, 215, 14), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(texts::kAboutVersion));

  painter.setPen(QColor(170, 188, 204));
  painter.drawLine(8, 146, 312, 146);
  QFont link = PixelFont(11);
  link.setUnderline(true);
  painter.setFont(link);
  painter.setPen(QColor(20, 80, 180));
  // Only the left edge moves, by 5, so the text starts at x = 6 in line with the notice below,
  // while the clickable area still begins at 1.
  painter.drawText(kAddressRect.adjusted(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, DisplayAddress(webAddress));
  painter.setFont(PixelFont(10));
  painter.setPen(QColor(90, 100, 110));
  painter.drawText(QRect(6, 168, 224, 16), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(texts::kAboutNotice));

  painter.setPen(QColor(22, 52, 92));
  painter.setBrush(Qt::NoBrush);
  // A one-pixel outline reaches one pixel beyond the rectangle's width and height; without the -1
  // the right and bottom lines would fall outside the pixmap.
  painter.drawRect(all.adjusted(0, 0, -1, -1));
  return picture;
}

}  // namespace orvix
