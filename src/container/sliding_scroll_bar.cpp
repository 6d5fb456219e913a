#include "container/sliding_scroll_bar.h"

#include <algorithm>
#include <utility>

#include <QPainter>
#include <QStyleOptionSlider>

namespace orvix {
namespace {

// How far past its rectangle the style draws the thumb (its outline), and
// how far from the ends of the groove the bar looks the same along it.
constexpr int kThumbReach = 2;
constexpr int kGrooveEnds = 2;
// Thumb places near the ends kept drawn whole: both ends, for either axis of a pan.
constexpr std::size_t kKeptAtEnds = 4;
// Looks kept: a pan past the map's edge switches a bar between two.
constexpr std::size_t kKeptLooks = 4;

bool IsOpaque(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(line[x]) != 255) return false;
  }
  return true;
}

QRect DeviceRect(const QRect& r, qreal ratio) {
  return QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio).toAlignedRect();
}

}  // namespace

TSlidingScrollBar::TSlidingScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

void TSlidingScrollBar::paintEvent(QPaintEvent* event) {
  {
    QPainter canvas(this);
    if (PaintMoved(canvas)) return;
  }
  QScrollBar::paintEvent(event);
}

bool TSlidingScrollBar::PaintMoved(QPainter& canvas) {
  QStyleOptionSlider option;
  initStyleOption(&option);
  option.subControls = QStyle::SC_All;
  const QRect thumb = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
  if (!CanKeep(option, thumb)) return false;
  TKept& kept = KeptFor(LookOf(option, thumb));
  if (kept.Refused) return false;
  const QImage* whole = nullptr;
  if (Slides(option, kept, thumb)) {
    // The bar without its thumb is drawn only once the thumb moves: a bar
    // that is only shown costs one drawing.
    if (kept.Whole.isNull()) {
      kept.Whole = Drawn(option);
      kept.Thumb = thumb;
      kept.Refused = kept.Whole.isNull();
      if (kept.Refused) return false;
    } else if (thumb != kept.Thumb && kept.Without.isNull()) {
      QStyleOptionSlider without = option;
      without.subControls &= ~QStyle::SC_ScrollBarSlider;
      kept.Without = Drawn(without);
      kept.Refused = kept.Without.isNull();
      if (kept.Refused) return false;
    }
    if (thumb != kept.Thumb) {
      const QRect from = kept.Thumb.adjusted(-kThumbReach, -kThumbReach, kThumbReach, kThumbReach);
      const QRect to = thumb.adjusted(-kThumbReach, -kThumbReach, kThumbReach, kThumbReach);
      canvas.drawImage(0, 0, kept.Without);
      canvas.drawImage(QRectF(to), kept.Whole, QRectF(DeviceRect(from, kept.Whole.devicePixelRatio())));
      return true;
    }
    whole = &kept.Whole;
  } else {
    // Near an end the thumb meets what differs along the bar: the few
    // places there are kept whole.
    auto& ends = kept.AtEnds;
    auto at = std::find_if(ends.begin(), ends.end(), [&thumb](const auto& p) { return p.first == thumb; });
    if (at == ends.end()) {
      QImage drawn = Drawn(option);
      kept.Refused = drawn.isNull();
      if (kept.Refused) return false;
      if (ends.size() >= kKeptAtEnds) ends.erase(ends.begin());
      at = ends.emplace(ends.end(), thumb, std::move(drawn));
    }
    whole = &at->second;
  }
  canvas.drawImage(0, 0, *whole);
  return true;
}

TSlidingScrollBar::TKept& TSlidingScrollBar::KeptFor(const TLook& look) {
  const auto at = std::find_if(FKept.begin(), FKept.end(), [&look](const TKept& k) { return k.Look == look; });
  if (at != FKept.end()) return *at;
  if (FKept.size() >= kKeptLooks) FKept.erase(FKept.begin());
  TKept kept;
  kept.Look = look;
  FKept.push_back(std::move(kept));
  return FKept.back();
}

bool TSlidingScrollBar::CanKeep(const QStyleOptionSlider& option, const QRect& thumb) const {
  // The style whose bar is known to look the same along the groove; a bar
  // under the pointer or held has hover and press looks the option lacks.
  if (style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) return false;
  if (testAttribute(Qt::WA_UnderMouse) || isSliderDown() || !thumb.isValid()) return false;
  return !style()->styleHint(QStyle::SH_ScrollBar_Transient, &option, this);
}

bool TSlidingScrollBar::Slides(const QStyleOptionSlider& option, const TKept& kept, const QRect& thumb) const {
  const QRect groove = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, this);
  const int inset = kThumbReach + kGrooveEnds;
  const QRect inner = orientation() == Qt::Horizontal ? groove.adjusted(inset, 0, -inset, 0)
                                                      : groove.adjusted(0, inset, 0, -inset);
  const auto inside = [&inner, this](const QRect& r) {
    return orientation() == Qt::Horizontal ? r.left() >= inner.left() && r.right() <= inner.right()
                                           : r.top() >= inner.top() && r.bottom() <= inner.bottom();
  };
  return inside(thumb) && (kept.Whole.isNull() || inside(kept.Thumb));
}

TSlidingScrollBar::TLook TSlidingScrollBar::LookOf(const QStyleOptionSlider& option, const QRect& thumb) const {
  return {option.rect.size(), devicePixelRatioF(), option.state,   option.palette.cacheKey(),
          thumb.size(),       option.minimum,      option.maximum, style()};
}

QImage TSlidingScrollBar::Drawn(const QStyleOptionSlider& option) const {
  const qreal ratio = devicePixelRatioF();
  QImage image(DeviceRect(option.rect, ratio).size(), QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return {};
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    p.setFont(font());
    style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &p, this);
  }
  // Only a bar the style covers whole can be put together from pieces; as
  // an opaque image it is also copied straight onto the window.
  if (!IsOpaque(image)) return {};
  return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace orvix
