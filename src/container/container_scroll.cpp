// The container's own scroll bars over the union of full extent and view.
#include <algorithm>

#include <QScrollBar>
#include <QSignalBlocker>

#include "container/custom_container.h"
#include "container/refresher.h"
#include "geometry/flat_rect.h"

namespace orvix {

// Couples the view to the control's own scroll bars in both directions. Layout numbers taken from
// the full extent and the view pass through FScrollModel, and the resulting state is written to
// the Qt bars. Input runs back through the same model: a scroll code becomes a target, and the
// view then goes there or, during a thumb drag, is only previewed.
void TCustomContainer::UpdateScrollBars() {
  if (FScrollBars == TScrollStyle::ssNone) return;
  const TScrollBarModel::TLayout l = TScrollBarModel::Layout(FullExtent(), GetViewRect());
  const bool h = FScrollBars == TScrollStyle::ssHorizontal || FScrollBars == TScrollStyle::ssBoth;
  const bool v = FScrollBars == TScrollStyle::ssVertical || FScrollBars == TScrollStyle::ssBoth;
  if (h) ApplyScrollBar(horizontalScrollBar(), true, l.Page[0], l.Position[0]);
  if (v) ApplyScrollBar(verticalScrollBar(), false, l.Page[1], l.Position[1]);
}

void TCustomContainer::ApplyScrollBar(QScrollBar* Bar, bool Horizontal, int Page, int Position) {
  const TScrollBarState& state = FScrollModel.Apply(Horizontal, isEnabled(), Page, Position);
  // Qt's range counts thumb positions, Windows' the whole track.
  const QSignalBlocker block(Bar);
  // With Max 1000 and Page 200 the value runs from 0 to 800; a page larger than Max leaves only 0.
  Bar->setRange(0, std::max(0, state.Max - state.Page));
  Bar->setPageStep(state.Page);
  Bar->setSingleStep(std::max(1, state.Page / 5));
  // Must follow setRange, because Qt clamps a value to the range in force.
  Bar->setValue(state.Position);
}

void TCustomContainer::ScrollBarAction(bool Horizontal, int Action) {
  using enum TScrollCode;
  TScrollCode code;
  switch (Action) {
    case QAbstractSlider::SliderSingleStepSub: code = scLineUp; break;
    case QAbstractSlider::SliderSingleStepAdd: code = scLineDown; break;
    case QAbstractSlider::SliderPageStepSub: code = scPageUp; break;
    case QAbstractSlider::SliderPageStepAdd: code = scPageDown; break;
    case QAbstractSlider::SliderToMinimum: code = scTop; break;
    case QAbstractSlider::SliderToMaximum: code = scBottom; break;
    default: return;  // thumb moves arrive as sliderMoved / sliderReleased
  }
  // An exception must not travel through Qt's signal delivery, so it is reported here.
  try {
    ScrollView(code, Horizontal, 0);
  } catch (...) {
    ReportException(std::current_exception());
  }
}

void TCustomContainer::ScrollView(TScrollCode Code, bool Horizontal, int Position) {
  const std::optional<int> e = FScrollModel.Target(Code, Horizontal, Position);
  if (!e || (Code == TScrollCode::scThumbTrack && !ScrollTracking)) return;
  const TFlatRect v = GetViewRect();
  const TFlatRect u = FlatRectUnion(FullExtent(), v);
  if (Code == TScrollCode::scThumbTrack) {
    // Preview only: the picture moves on the window, the view stays.
    DrawShifted(GetContentBitmap(), TScrollBarModel::PreviewOffset(
                                        v, u, Horizontal, *e, Horizontal ? ClientWidth() : ClientHeight()));
    return;
  }
  EndPresentation();
  // After a previewed drag the picture already stands at its new place, so the view switches at
  // once; other scrolling is animated.
  ZoomToRect(TScrollBarModel::ScrolledView(v, u, Horizontal, *e),
             Code == TScrollCode::scThumbPosition && ScrollTracking ? TZoomMode::zmNone
                                                                    : TZoomMode::zmAnimated);
}

}  // namespace orvix
