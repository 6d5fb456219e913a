// The container's own scroll bars over the union of full extent and view.
#include <algorithm>

#include <QScrollBar>
#include <QSignalBlocker>

#include "container/custom_container.h"
#include "container/sliding_scroll_bar.h"
#include "container/refresher.h"
#include "geometry/flat_rect.h"

namespace orvix {
namespace {

void ApplyScrollBar(QScrollBar& bar, const TScrollBarState& state) {
  // Qt's range counts thumb positions, Windows' the whole track.
  const QSignalBlocker block(&bar);
  // With Max 1000 and Page 200 the thumb can stand at 0 to 800. A page larger than the track gives
  // the range 0 to 0.
  bar.setRange(0, std::max(0, state.Max - state.Page));
  bar.setPageStep(state.Page);
  // A line step is a fifth of a page, 40 for a page of 200, and at least 1 so that the arrows
  // still move on tiny pages.
  bar.setSingleStep(std::max(1, state.Page / 5));
  // The value goes last because Qt clamps it to the range in force at that moment.
  bar.setValue(state.Position);
}

std::optional<TScrollCode> ScrollCodeOfAction(int action) {
  using enum TScrollCode;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return scLineUp;
    case QAbstractSlider::SliderSingleStepAdd: return scLineDown;
    case QAbstractSlider::SliderPageStepSub: return scPageUp;
    case QAbstractSlider::SliderPageStepAdd: return scPageDown;
    case QAbstractSlider::SliderToMinimum: return scTop;
    case QAbstractSlider::SliderToMaximum: return scBottom;
    default: return std::nullopt;  // thumb moves arrive as sliderMoved / sliderReleased
  }
}

}  // namespace

void TCustomContainer::SetUpScrollBars() {
  // The scroll area takes ownership of both bars. They must be installed before the loop, which
  // connects to whatever bars are current.
  setHorizontalScrollBar(new TSlidingScrollBar(Qt::Horizontal));
  setVerticalScrollBar(new TSlidingScrollBar(Qt::Vertical));
  for (bool horizontal : {true, false}) {
    QScrollBar* bar = horizontal ? horizontalScrollBar() : verticalScrollBar();
    // The view follows the thumb only when it is released; while dragging
    // the picture is previewed.
    bar->setTracking(false);
    // Each handler catches its own exceptions, since Qt does not support throwing out of a slot
    // into its event code.
    connect(bar, &QScrollBar::actionTriggered, this, [this, horizontal](int action) {
      const std::optional<TScrollCode> code = ScrollCodeOfAction(action);
      if (!code) return;
      try {
        ScrollView(*code, horizontal, 0);
      } catch (...) {
        ReportException(std::current_exception());
      }
    });
    connect(bar, &QScrollBar::sliderMoved, this, [this, horizontal](int position) {
      try {
        ScrollView(TScrollCode::scThumbTrack, horizontal, position);
      } catch (...) {
        ReportException(std::current_exception());
      }
    });
    connect(bar, &QScrollBar::sliderReleased, this, [this, horizontal, bar] {
      try {
        // With tracking off, value() still holds the position from before the drag, so the thumb's
        // own position is read.
        ScrollView(TScrollCode::scThumbPosition, horizontal, bar->sliderPosition());
      } catch (...) {
        ReportException(std::current_exception());
      }
    });
  }
}

void TCustomContainer::UpdateScrollBars() {
  if (FScrollBars == TScrollStyle::ssNone) return;
  // Index 0 of the layout is horizontal and index 1 vertical. A style of ssNone leaves the bars as
  // they were.
  const TScrollBarModel::TLayout l = TScrollBarModel::Layout(FullExtent(), GetViewRect());
  const bool h = FScrollBars == TScrollStyle::ssHorizontal || FScrollBars == TScrollStyle::ssBoth;
  const bool v = FScrollBars == TScrollStyle::ssVertical || FScrollBars == TScrollStyle::ssBoth;
  if (h) ApplyScrollBar(*horizontalScrollBar(), FScrollModel.Apply(true, isEnabled(), l.Page[0], l.Position[0]));
  if (v) ApplyScrollBar(*verticalScrollBar(), FScrollModel.Apply(false, isEnabled(), l.Page[1], l.Position[1]));
}

// Turns a scroll request into a preview or a real view change. Nothing happens when the model has
// no target for the code, or on thumb moves while ScrollTracking is off.
void TCustomContainer::ScrollView(TScrollCode code, bool horizontal, int position) {
  const std::optional<int> e = FScrollModel.Target(code, horizontal, position);
  if (!e || (code == TScrollCode::scThumbTrack && !ScrollTracking)) return;
  const TFlatRect v = GetViewRect();
  // The union with the view keeps the track valid when the view lies partly or wholly outside the
  // full extent.
  const TFlatRect u = FlatRectUnion(FullExtent(), v);
  if (code == TScrollCode::scThumbTrack) {
    // Preview only: the picture moves on the window, the view stays.
    DrawShifted(GetContentBitmap(), TScrollBarModel::PreviewOffset(
                                        v, u, horizontal, *e, horizontal ? ClientWidth() : ClientHeight()));
    return;
  }
  // The preview must go even if the view ends up unchanged: with the thumb dragged back to its
  // start, SetView returns early and the shifted picture would otherwise stay on the window.
  EndPresentation();
  // After a previewed drag the user has already seen the picture move, so the release jumps
  // straight to the view. Other scrolls are animated.
  ZoomToRect(TScrollBarModel::ScrolledView(v, u, horizontal, *e),
             code == TScrollCode::scThumbPosition && ScrollTracking ? TZoomMode::zmNone
                                                                    : TZoomMode::zmAnimated);
}

}  // namespace orvix
