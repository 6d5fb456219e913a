/*
 * Draws hints with a painter the caller supplies, in the tooltip palette's colours. The oval
 * bubble is built from layers that share one layout, the dithered shadow first and the rest in an
 * order the caller chooses. The map's entry point also measures the text, reads the current hint
 * manager and picks the side for the tail; the plain box needs neither layout nor manager.
 */
#include "ui/hint_painting.h"

#include <QBitmap>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainterPath>
#include <QPolygon>
#include <QToolTip>

#include <climits>
#include <cmath>

#include "ui/hint_manager.h"

// The hint images live in a static library: their resource must be
// registered by hand before the first lookup.
static void InitHintResources() { Q_INIT_RESOURCE(hints); }

namespace orvix {
namespace {

constexpr int kMapHintPointSize = 8;
// Defaults of the bubble when no hint manager exists.
constexpr int kDefaultTopGap = 6;
constexpr int kDefaultShadowSize = 4;

// Qt's arc angles are those of the ellipse's parameter, in degrees counter-
// clockwise from three o'clock.
double ParameterAngle(const QRectF& ellipse, const QPointF& p) {
  // Dividing by the half-axes maps the ellipse to a unit circle, and the minus sign turns the
  // downward y axis up. For half-axes 40 and 20, a point 30 left of and 14 above the centre gives
  // atan2(0.7, -0.75), about 137 degrees.
  const QPointF c = ellipse.center();
  const double rx = ellipse.width() / 2, ry = ellipse.height() / 2;
  return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx) * 180 / M_PI;
}

// Pixel centres, where 1-pixel lines and the fills' edges meet cleanly.
QPointF Centre(const QPoint& p) { return QPointF(p) + QPointF(0.5, 0.5); }

QPolygon Tail(const TOvalHintLayout& l) { return QPolygon({l.TailTip, l.TailBase1, l.TailBase2}); }

// Destination AND the checkerboard: every other pixel turns black, the rest
// stay as they were, so the shadow is dithered over whatever lies below.
void PaintShadow(QPainter& p, const TOvalHintLayout& l) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  // A bitmap brush paints its set bits in black and leaves the clear ones untouched. Smoothing is
  // off so that the pattern keeps hard pixels.
  p.setBrush(QBrush(Qt::black, QBitmap::fromImage(ShadowPatternImage())));
  p.setBrushOrigin(0, 0);
  p.drawEllipse(QRectF(l.ShadowEllipse()));
  p.drawPolygon(Tail(l).translated(-l.ShadowSize, l.ShadowSize));
  p.restore();
}

void FillBubble(QPainter& p, const TOvalHintLayout& l, const QColor& fill) {
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawEllipse(QRectF(l.Ellipse()));
}

void PaintTail(QPainter& p, const TOvalHintLayout& l, const QColor& fill, const QColor& line) {
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawPolygon(QPolygonF({Centre(l.TailTip), Centre(l.TailBase1), Centre(l.TailBase2)}));
  // The side between the two bases stays open, so no line separates the tail from the oval.
  p.setPen(QPen(line, 1));
  p.drawPolyline(QPolygonF({Centre(l.TailBase1), Centre(l.TailTip), Centre(l.TailBase2)}));
}

// The outline everywhere except where the tail joins: counter-clockwise from
// the first tail base to the second.
void PaintOutline(QPainter& p, const TOvalHintLayout& l, const QColor& line) {
  const QRectF e = QRectF(l.Ellipse()).adjusted(0.5, 0.5, -0.5, -0.5);
  const double from = ParameterAngle(e, Centre(l.TailBase1));
  double span = ParameterAngle(e, Centre(l.TailBase2)) - from;
  // The angles lie between -180 and 180, so the difference can come out negative: from 137 to 123
  // degrees gives -14, which becomes 346.
  if (span <= 0) span += 360;
  p.setPen(QPen(line, 1));
  p.setBrush(Qt::NoBrush);
  p.drawArc(e, int(std::lround(from * 16)), int(std::lround(span * 16)));
}

void PaintText(QPainter& p, const TOvalHintLayout& l, const TBubbleContent& c, const QColor& colour) {
  p.setFont(c.Font);
  p.setPen(colour);
  p.drawText(l.TextRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, c.Text);
}

}  // namespace

// Both images are part of the program: a missing one is a build fault.
const QImage& DefaultHintImage() {
  // The resource is registered inside the initialiser, so it is ready before the lookup and both
  // happen once. Callers may keep the address, since the image lives as long as the process.
  static const QImage image = [] {
    InitHintResources();
    return QImage(QStringLiteral(":/hints/DEFAULTHINTIMAGE.xpm"));
  }();
  return image;
}

const QImage& ShadowPatternImage() {
  static const QImage image = [] {
    InitHintResources();
    return QImage(QStringLiteral(":/hints/SKVHINT_SHADOW.xbm"));
  }();
  return image;
}

void PaintOvalBubble(QPainter& painter, const TOvalHintLayout& layout, const TBubbleContent& content,
                     TBubblePaintOrder order) {
  const QPalette palette = QToolTip::palette();
  const QColor fill = palette.color(QPalette::ToolTipBase), line = palette.color(QPalette::ToolTipText);
  painter.save();
  PaintShadow(painter, layout);
  painter.setRenderHint(QPainter::Antialiasing, true);
  // The hint window's oval is filled over the tail's lower end, hiding it; the map's tail is laid
  // over the filled oval. In both orders the outline comes after fill and tail, so neither covers
  // it.
  if (order == TBubblePaintOrder::HintWindow) {
    PaintTail(painter, layout, fill, line);
    FillBubble(painter, layout, fill);
    PaintOutline(painter, layout, line);
  } else {
    FillBubble(painter, layout, fill);
    PaintText(painter, layout, content, line);
    PaintTail(painter, layout, fill, line);
    PaintOutline(painter, layout, line);
  }
  if (content.Picture) painter.drawImage(layout.Picture, *content.Picture);
  if (order == TBubblePaintOrder::HintWindow) PaintText(painter, layout, content, line);
  painter.restore();
}

QSize WrappedTextSize(const QFont& font, const QString& text, int maxWidth, QPaintDevice* device) {
  const QFontMetrics metrics(font, device);
  // The height is practically unlimited, so only the width makes lines wrap. A single word wider
  // than maxWidth is not split, and the result can then exceed it.
  return metrics.boundingRect(QRect(0, 0, std::max(1, maxWidth), INT_MAX / 4), Qt::TextWordWrap, text).size();
}

QFont MapHintFont() {
  QFont font;
  font.setFamilies({QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Tahoma")});
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(kMapHintPointSize);
  return font;
}

void DrawOvalHint(int x, int y, const QString& text, const QRect& clientRect, QPainter& canvas) {
  const THintManager* manager = THintManager::Current();
  const int topGap = manager ? manager->TopGap() : kDefaultTopGap;
  const int shadow = manager ? manager->ShadowSize() : kDefaultShadowSize;
  const bool showImage = manager ? manager->ShowImage() : true;

  TBubbleContent content{ShortHint(text), MapHintFont(), showImage ? &DefaultHintImage() : nullptr};
  const QSize textSize = WrappedTextSize(content.Font, content.Text, clientRect.width() / 3, canvas.device());
  // The gap is twice the setting: the default of 6 leaves 12 pixels above and below the text
  // block.
  TOvalHintLayout layout =
      OvalHintLayout(textSize, content.Picture ? content.Picture->size() : QSize(), 2 * topGap, shadow);
  int left = x;
  // With a client width of 800, x = 700 and a box 116 wide, 700 + 10 + 116 is over 800, so the box
  // starts at 584 and its tail tip lands at 699, beside the anchor.
  if (clientRect.width() < x + 10 + layout.Size.width()) {
    layout.TurnTailRight();
    left = x - layout.Size.width();
  }
  canvas.save();
  canvas.translate(left, y);
  PaintOvalBubble(canvas, layout, content, TBubblePaintOrder::MapBubble);
  canvas.restore();
}

void DrawHintBox(int x, int y, const QString& text, const QRect& clientRect, QPainter& canvas) {
  Q_UNUSED(clientRect);
  const QString shortText = ShortHint(text);
  const QFont font = MapHintFont();
  const QSize size = QFontMetrics(font, canvas.device()).boundingRect(QRect(), 0, shortText).size();
  const QPalette palette = QToolTip::palette();
  canvas.save();
  canvas.setRenderHint(QPainter::Antialiasing, false);
  canvas.setPen(QPen(palette.color(QPalette::ToolTipText), 1));
  canvas.setBrush(palette.color(QPalette::ToolTipBase));
  // The rectangle leaves room for the text's offset of 3 across and 2 down: a text of 60 by 13
  // gets 65 by 16.
  canvas.drawRect(QRect(x, y, size.width() + 5, size.height() + 3));
  canvas.setFont(font);
  canvas.drawText(QRect(x + 3, y + 2, size.width(), size.height()), Qt::AlignLeft | Qt::AlignTop, shortText);
  canvas.restore();
}

}  // namespace orvix
