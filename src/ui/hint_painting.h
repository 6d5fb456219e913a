#pragma once
// Painting of hints onto any painter: the oval bubble (shared by the hint
// window and the quick-information bubble of the map) and the plain box.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include "ui/hint_geometry.h"

namespace orvix {

// The hint's built-in picture and the 8 x 8 checkerboard of its shadow.
const QImage& DefaultHintImage();
const QImage& ShadowPatternImage();

// The hint window paints the tail and the oval before the text; the map's
// bubble paints the text before the tail and the outline.
enum class TBubblePaintOrder { HintWindow, MapBubble };

struct TBubbleContent {
  QString Text;                    // the short part of the hint
  QFont Font;
  const QImage* Picture = nullptr;  // none: no picture
};

// Paints the shadow, the bubble, its outline, picture and text of `layout`
// with its top-left at the painter's origin, in the tooltip colours of the
// application's palette.
void PaintOvalBubble(QPainter& painter, const TOvalHintLayout& layout, const TBubbleContent& content,
                     TBubblePaintOrder order);

// The size of `text` word-wrapped into `maxWidth` pixels (at least one).
QSize WrappedTextSize(const QFont& font, const QString& text, int maxWidth, QPaintDevice* device);

// The font of the map's hints: the interface's classic sans serif, 8 points.
QFont MapHintFont();

// The quick-information bubble anchored at (X, Y) of the painter's client
// area ClientRect: its box starts at the anchor, or ends there with the tail
// turned right when it would leave the client area. Reads the current hint
// manager's settings (the defaults when there is none).
void DrawOvalHint(int x, int y, const QString& text, const QRect& clientRect, QPainter& canvas);

// The plain quick-information box: the unwrapped text in a framed rectangle
// whose top-left is (X, Y). ClientRect is not used.
void DrawHintBox(int x, int y, const QString& text, const QRect& clientRect, QPainter& canvas);

}  // namespace orvix
