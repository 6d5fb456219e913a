// The container's own scroll bars over the union of full extent and view.
#include <algorithm>
#include <cmath>

#include <QScrollBar>
#include <QSignalBlocker>

#include "container/custom_container.h"
#include "geometry/flat_rect.h"
#include "geometry/tolerance.h"
#include "container/refresher.h"

namespace orvix {
namespace {

double Width(const TFlatRect& R) { return R.Right - R.Left; }
double Height(const TFlatRect& R) { return R.Top - R.Bottom; }

int RoundToInt(double V) { return static_cast<int>(RoundHalfEven(V)); }

}  // namespace

void TCustomContainer::UpdateScrollBars() {
  if (FScrollBars == TScrollStyle::ssNone) return;
  const TFlatRect e = FullExtent();
  int page[2] = {0, 0}, pos[2] = {0, 0};
  if (!IsFlatRectEmpty(e)) {
    const TFlatRect v = GetViewRect();
    const TFlatRect u = FlatRectUnion(e, v);
    const double ph = Width(v) / Width(u) * ScrollRange, pv = Height(v) / Height(u) * ScrollRange;
    const double qh = (v.Left - u.Left) / Width(u) * ScrollRange;
    const double qv = (u.Top - v.Top) / Height(u) * ScrollRange;
    if (!std::isfinite(ph) || !std::isfinite(pv) || !std::isfinite(qh) || !std::isfinite(qv)) {
      page[0] = page[1] = -1;
    } else {
      if (Width(u) > Width(v)) {
        pos[0] = RoundToInt(qh);
        page[0] = RoundToInt(ph);
      } else {
        page[0] = -1;
      }
      if (Height(u) > Height(v)) {
        pos[1] = RoundToInt(qv);
        page[1] = RoundToInt(pv);
      } else {
        page[1] = -1;
      }
    }
    // Nothing to scroll gives no page; a tiny view still gets a thumb.
    for (int& p : page) p = p < 0 ? 0 : (p == 0 ? 1 : p);
  }
  const bool h = FScrollBars == TScrollStyle::ssHorizontal || FScrollBars == TScrollStyle::ssBoth;
  const bool v = FScrollBars == TScrollStyle::ssVertical || FScrollBars == TScrollStyle::ssBoth;
  if (h) ApplyScrollBar(horizontalScrollBar(), true, page[0], pos[0]);
  if (v) ApplyScrollBar(verticalScrollBar(), false, page[1], pos[1]);
}

void TCustomContainer::ApplyScrollBar(QScrollBar* Bar, bool Horizontal, int Page, int Position) {
  const int i = Horizontal ? 0 : 1;
  TScrollBarState state;
  if (isEnabled()) {
    FScrollPage[i] = Page;
    FScrollPos[i] = Position;
    if (Page < 1 || Page > ScrollRange - 1) {  // full-size thumb: nothing to scroll
      Page = ScrollRange;
      Position = 0;
    }
    state = {ScrollRange, Page, Position};
  } else {
    FScrollPage[i] = FScrollPos[i] = 0;
  }
  FBarState[i] = state;
  // Qt's range counts thumb positions, Windows' the whole track.
  const QSignalBlocker block(Bar);
  Bar->setRange(0, std::max(0, state.Max - state.Page));
  Bar->setPageStep(state.Page);
  Bar->setSingleStep(std::max(1, state.Page / 5));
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
  try {
    ScrollView(code, Horizontal, 0);
  } catch (...) {
    ReportException(std::current_exception());
  }
}

void TCustomContainer::ScrollView(TScrollCode Code, bool Horizontal, int Position) {
  using enum TScrollCode;
  const int i = Horizontal ? 0 : 1;
  const int p = FScrollPage[i], q = FScrollPos[i];
  int e = 0;
  switch (Code) {
    case scLineUp: e = q - p / 5; break;
    case scLineDown: e = q + p / 5; break;
    case scPageUp: e = q - p; break;
    case scPageDown: e = q + p; break;
    case scThumbPosition:
    case scThumbTrack: e = Position & 0xFFFF; break;
    case scTop: e = 0; break;
    case scBottom: e = ScrollRange - p; break;
    default: return;
  }
  if (Code == scThumbTrack && !ScrollTracking) return;
  // Line and page steps near an end stop at the end instead of carrying the
  // view past the extent by the overshoot.
  if (Code <= scPageDown) e = std::clamp(e, 0, std::max(0, ScrollRange - p));
  const TFlatRect v = GetViewRect();
  const TFlatRect u = FlatRectUnion(FullExtent(), v);
  if (Code == scThumbTrack) {
    // Preview only: the picture moves on the window, the view stays.
    TPoint offset{0, 0};
    if (Horizontal)
      offset.X = RoundToInt(ClientWidth() * ((u.Left - v.Left) + e / double(ScrollRange) * Width(u)) /
                            Width(v));
    else
      offset.Y = RoundToInt(ClientHeight() * ((v.Top - u.Top) + e / double(ScrollRange) * Height(u)) /
                            Height(v));
    DrawShifted(GetContentBitmap(), offset);
    return;
  }
  EndPresentation();
  TFlatRect r = v;
  if (Horizontal) {
    r.Left = u.Left + Width(u) * e / ScrollRange;
    r.Right = r.Left + Width(v);
  } else {
    r.Top = u.Top - Height(u) * e / ScrollRange;
    r.Bottom = r.Top - Height(v);
  }
  ZoomToRect(r, Code == scThumbPosition && ScrollTracking ? TZoomMode::zmNone : TZoomMode::zmAnimated);
}

}  // namespace orvix
