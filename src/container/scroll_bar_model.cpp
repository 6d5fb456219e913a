/*
 * Converts between flat coordinates and thumb positions in both directions. Layout turns extent
 * and view into page and position, Apply stores them per bar, Target works out a new position from
 * the stored values, and ScrolledView or PreviewOffset turns a position into a view or a pixel
 * shift. Target therefore depends on the latest Apply for the same bar.
 */
#include "container/scroll_bar_model.h"

#include <algorithm>
#include <cmath>

#include "container/viewport.h"
#include "geometry/flat_rect.h"

namespace orvix {
namespace {

double Width(const TFlatRect& R) { return R.Right - R.Left; }
double Height(const TFlatRect& R) { return R.Top - R.Bottom; }

int RoundToInt(double V) { return static_cast<int>(RoundHalfEven(V)); }

}  // namespace

TScrollBarModel::TLayout TScrollBarModel::Layout(const TFlatRect& Extent, const TFlatRect& View) {
  TLayout l;
  if (IsFlatRectEmpty(Extent)) return l;
  const TFlatRect& v = View;
  const TFlatRect u = FlatRectUnion(Extent, v);
  // Shares of the union scaled to Range: an extent from 0 to 1000 with a view from 250 to 750
  // gives page 8000 and position 4000.
  const double ph = Width(v) / Width(u) * Range, pv = Height(v) / Height(u) * Range;
  const double qh = (v.Left - u.Left) / Width(u) * Range;
  const double qv = (u.Top - v.Top) / Height(u) * Range;
  // A union without width or height divides by zero; one such value blanks both bars.
  if (!std::isfinite(ph) || !std::isfinite(pv) || !std::isfinite(qh) || !std::isfinite(qv)) {
    l.Page[0] = l.Page[1] = -1;
  } else {
    if (Width(u) > Width(v)) {
      l.Position[0] = RoundToInt(qh);
      l.Page[0] = RoundToInt(ph);
    } else {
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

const TScrollBarState& TScrollBarModel::Apply(bool Horizontal, bool Enabled, int Page, int Position) {
  const int i = Index(Horizontal);
  TScrollBarState state;
  if (Enabled) {
    // Target works from these values as given, not from the full-size thumb that may replace them
    // below.
    FPage[i] = Page;
    FPosition[i] = Position;
    if (Page < 1 || Page > Range - 1) {  // full-size thumb: nothing to scroll
      Page = Range;
      Position = 0;
    }
    state = {Range, Page, Position};
  } else {
    FPage[i] = FPosition[i] = 0;
  }
  FState[i] = state;
  return FState[i];
}

std::optional<int> TScrollBarModel::Target(TScrollCode Code, bool Horizontal, int Position) const {
  using enum TScrollCode;
  const int p = FPage[Index(Horizontal)], q = FPosition[Index(Horizontal)];
  int e = 0;
  switch (Code) {
    // With p = 8000 and q = 4000, a line down leads to 5600, and a page down to 12000, which the
    // clamp below cuts to 8000.
    case scLineUp: e = q - p / 5; break;
    case scLineDown: e = q + p / 5; break;
    case scPageUp: e = q - p; break;
    case scPageDown: e = q + p; break;
    case scThumbPosition:
    case scThumbTrack: e = Position & 0xFFFF; break;
    case scTop: e = 0; break;
    case scBottom: e = Range - p; break;
    default: return std::nullopt;
  }
  // Line and page steps near an end stop at the end instead of carrying the
  // view past the extent by the overshoot.
  if (Code <= scPageDown) e = std::clamp(e, 0, std::max(0, Range - p));
  return e;
}

TFlatRect TScrollBarModel::ScrolledView(const TFlatRect& V, const TFlatRect& U, bool Horizontal, int E) {
  TFlatRect r = V;
  if (Horizontal) {
    // The reverse of Layout: E = 4000 over a union from 0 to 1000 puts Left at 250.
    r.Left = U.Left + Width(U) * E / Range;
    r.Right = r.Left + Width(V);
  } else {
    r.Top = U.Top - Height(U) * E / Range;
    r.Bottom = r.Top - Height(V);
  }
  return r;
}

TPoint TScrollBarModel::PreviewOffset(const TFlatRect& V, const TFlatRect& U, bool Horizontal, int E,
                                      int ClientSize) {
  // For that union, a view from 250 to 750 on 800 pixels and E = 8000 give an offset of 400.
  if (Horizontal)
    return {RoundToInt(ClientSize * ((U.Left - V.Left) + E / double(Range) * Width(U)) / Width(V)), 0};
  return {0, RoundToInt(ClientSize * ((V.Top - U.Top) + E / double(Range) * Height(U)) / Height(V))};
}

}  // namespace orvix
