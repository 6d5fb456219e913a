#pragma once
// TSlidingScrollBar: the container's scroll bar, which moves its thumb
// without having the style draw the whole bar again. Every pan moves the
// thumbs; the style's full drawing of a long bar costs a few milliseconds
// (far more than the strips a drag step draws), while the bar without its
// thumb only changes with its size, state and palette. So the bar is drawn
// once without the thumb and once whole, and a moved thumb is the part of
// the whole drawing around it, placed over the thumbless one: the pixels the
// style would draw, wherever the bar under and around the thumb looks the
// same along its length.

#include <utility>
#include <vector>

#include <QImage>
#include <QScrollBar>
#include <QStyle>

class QStyleOptionSlider;

namespace orvix {

class TSlidingScrollBar : public QScrollBar {
  Q_OBJECT
public:
  explicit TSlidingScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

  // Draws the bar on Canvas (of the bar's size) as the next paint event
  // would; false when it is left to the style in full.
  bool PaintMoved(QPainter& canvas);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  // What the drawings kept depend on, the thumb's place excepted.
  struct TLook {
    QSize Size;
    qreal Ratio = 0;
    QStyle::State State;
    qint64 Palette = 0;
    QSize Thumb;
    int Minimum = 0, Maximum = 0;
    const QStyle* Style = nullptr;
    bool operator==(const TLook&) const = default;
  };
  // The drawings of one look.
  struct TKept {
    TLook Look;
    QImage Without;  // the bar without its thumb
    QImage Whole;    // the bar with its thumb at Thumb
    QRect Thumb;
    std::vector<std::pair<QRect, QImage>> AtEnds;  // the bar whole, by thumb
    // The style does not cover the bar whole in this look.
    bool Refused = false;
  };
  TLook LookOf(const QStyleOptionSlider& option, const QRect& thumb) const;
  TKept& KeptFor(const TLook& look);
  // Whether the drawings may be kept at all, and whether the thumb is far
  // enough from the ends to be moved over the bar drawn without it.
  bool CanKeep(const QStyleOptionSlider& option, const QRect& thumb) const;
  bool Slides(const QStyleOptionSlider& option, const TKept& kept, const QRect& thumb) const;
  QImage Drawn(const QStyleOptionSlider& option) const;

  std::vector<TKept> FKept;  // the latest last
};

}  // namespace orvix
