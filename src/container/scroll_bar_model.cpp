/*
 * Converts between flat views and thumb positions on the track. Layout computes page and position
 * from extent and view, Apply stores them per bar, Target turns a scroll request into a new
 * position from the stored values, and ScrolledView or PreviewOffset turns that position back into
 * a view or a pixel shift. Target depends on an earlier Apply; the other conversions are static
 * and keep no state.
 */
#include "container/scroll_bar_model.h"

#include <algorithm>
#include <cmath>

#include "container/viewport.h"
#include "geometry/flat_rect.h"

namespace orvix {
namespace {

double Width(const TFlatRect& r) { return r.Right - r.Left; }
double Height(const TFlatRect& r) { return r.Top - r.Bottom; }

int RoundToInt(double v) { return static_cast<int>(RoundHalfEven(v)); }

}  // namespace

TScrollBarModel::TLayout TScrollBarModel::Layout(const TFlatRect& extent, const TFlatRect& view) {
  TLayout l;
  if (IsFlatRectEmpty(extent)) return l;
  const TFlatRect& v = view;
  const TFlatRect u = FlatRectUnion(extent, v);
  // For an extent of 0 to 1000 and a view of 250 to 500, the page is 250 / 1000 * 16000 = 4000 and
  // the position is 4000 too.
  const double ph = Width(v) / Width(u) * kRange, pv = Height(v) / Height(u) * kRange;
  const double qh = (v.Left - u.Left) / Width(u) * kRange;
  // Measured from the top, because flat Y grows upwards while the bar's positions grow downwards.
  const double qv = (u.Top - v.Top) / Height(u) * kRange;
  // Non-finite values must not reach the conversion to int; both bars then count as having nothing
  // to scroll.
  if (!std::isfinite(ph) || !std::isfinite(pv) || !std::isfinite(qh) || !std::isfinite(qv)) {
    l.Page[0] = l.Page[1] = -1;
  } else {
    if (Width(u) > Width(v)) {
      l.Position[0] = RoundToInt(qh);
      l.Page[0] = RoundToInt(ph);
    } else {
      // -1 keeps this case apart from a page that merely rounded to 0, until the final loop turns
      // -1 into 0 and 0 into 1.
      l.Page[0] = -1;
    }
    if (Height(u) > Height(v)) {
      l.Position[1] = RoundToInt(qv);
      l.Page[1] = RoundToInt(pv);
    } else {
      l.Page[1] = -1;
    }
  }
  // Nothing to scroll gives no page; a tiny view still gets a thumb.
  for (int& p : l.Page) p = p < 0 ? 0 : (p == 0 ? 1 : p);
  return l;
}

const TScrollBarState& TScrollBarModel::Apply(bool horizontal, bool enabled, int page, int position) {
  const int i = Index(horizontal);
  TScrollBarState state;
  if (enabled) {
    // Target works from the values as passed in, not from the full-size thumb that may replace
    // them in the state below.
    FPage[i] = page;
    FPosition[i] = position;
    if (page < 1 || page > kRange - 1) {  // full-size thumb: nothing to scroll
      page = kRange;
      position = 0;
    }
    state = {kRange, page, position};
  } else {
    FPage[i] = FPosition[i] = 0;
  }
  FState[i] = state;
  return FState[i];
}

std::optional<int> TScrollBarModel::Target(TScrollCode code, bool horizontal, int position) const {
  using enum TScrollCode;
  const int p = FPage[Index(horizontal)], q = FPosition[Index(horizontal)];
  int e = 0;
  switch (code) {
    // A line is a fifth of a page: page 4000 at position 4000 leads to 3200.
    case scLineUp: e = q - p / 5; break;
    case scLineDown: e = q + p / 5; break;
    case scPageUp: e = q - p; break;
    case scPageDown: e = q + p; break;
    case scThumbPosition:
    case scThumbTrack: e = position & 0xFFFF; break;
    case scTop: e = 0; break;
    // The thumb's far end then meets the track's end: page 4000 gives 12000.
    case scBottom: e = kRange - p; break;
    default: return std::nullopt;
  }
  // Line and page steps near an end stop at the end instead of carrying the
  // view past the extent by the overshoot.
  if (code <= scPageDown) e = std::clamp(e, 0, std::max(0, kRange - p));
  return e;
}

TFlatRect TScrollBarModel::ScrolledView(const TFlatRect& v, const TFlatRect& u, bool horizontal, int e) {
  TFlatRect r = v;
  if (horizontal) {
    // Reverses Layout: position 4000 over a union of 0 to 1000 gives Left = 250. The size comes
    // from the old view, so scrolling does not change the scale.
    r.Left = u.Left + Width(u) * e / kRange;
    r.Right = r.Left + Width(v);
  } else {
    r.Top = u.Top - Height(u) * e / kRange;
    r.Bottom = r.Top - Height(v);
  }
  return r;
}

TPoint TScrollBarModel::PreviewOffset(const TFlatRect& v, const TFlatRect& u, bool horizontal, int e,
                                      int clientSize) {
  // Positive means the target lies further right: for a 400 pixel client, view 250 to 500, union 0
  // to 1000 and e = 8000, the result is 400 * 250 / 250 = 400.
  if (horizontal)
    return {RoundToInt(clientSize * ((u.Left - v.Left) + e / double(kRange) * Width(u)) / Width(v)), 0};
  return {0, RoundToInt(clientSize * ((v.Top - u.Top) + e / double(kRange) * Height(u)) / Height(v))};
}

}  // namespace orvix
