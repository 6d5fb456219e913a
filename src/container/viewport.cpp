#include "container/viewport.h"

#include <algorithm>
#include <cmath>

#include "geometry/flat_rect.h"
#include "geometry/tolerance.h"

namespace orvix {
namespace {

int32_t& Limit() {
  static int32_t limit = 1000000000;
  return limit;
}

int32_t ClampToLimit(int64_t v) {
  const int64_t l = Limit();
  return static_cast<int32_t>(std::clamp(v, -l, l));
}

}  // namespace

int32_t PixelLimit() { return Limit(); }
void SetPixelLimit(int32_t l) { Limit() = l; }

int64_t RoundHalfEven(double v) {
  // Far beyond any pixel limit the exact value no longer matters; keeping it
  // inside int64 avoids undefined conversions (also for NaN).
  if (!(std::fabs(v) < 9e18)) return std::isnan(v) ? 0 : (v < 0 ? INT64_MIN / 2 : INT64_MAX / 2);
  return static_cast<int64_t>(std::nearbyint(v));  // default rounding: to nearest, ties to even
}

TPoint TViewport::FlatToScreen(const TFlatPoint& p) const {
  const int64_t x = RoundHalfEven((p.X - Origin.X) * Scale);
  const int64_t y = -RoundHalfEven((p.Y - Origin.Y) * Scale);
  return {ClampToLimit(x), ClampToLimit(y)};
}

TFlatPoint TViewport::ScreenToFlat(const TPoint& pixel) const {
  if (IsZero(Scale)) return {0, 0};
  return {Origin.X + pixel.X / Scale, Origin.Y - pixel.Y / Scale};
}

TRect TViewport::FlatRectToScreen(const TFlatRect& rect) const {
  const TPoint a = FlatToScreen({rect.Left, rect.Top});
  const TPoint b = FlatToScreen({rect.Right, rect.Bottom});
  TRect r{a.X, a.Y, b.X, b.Y};
  NormalizePixelRect(r);
  return r;
}

TFlatRect TViewport::ScreenRectToFlat(const TRect& rect) const {
  const TFlatPoint a = ScreenToFlat({rect.Left, rect.Top});
  const TFlatPoint b = ScreenToFlat({rect.Right, rect.Bottom});
  TFlatRect r{a.X, a.Y, b.X, b.Y};
  NormalizeFlatRect(r);
  return r;
}

TFlatRect TViewport::ViewRect() const { return ScreenRectToFlat({0, 0, Width, Height}); }

TFlatPoint TViewport::ViewCenter() const { return FlatRectCenter(ViewRect()); }

double BoundedViewScale(double scale) {
  if (std::isnan(scale) || scale < 1e-33) return 1e-33;
  return scale > 1e33 ? 1e33 : scale;
}

std::optional<TRectFit> FitRect(const TFlatRect& rect, int width, int height) {
  if (IsFlatRectEmpty(rect)) return std::nullopt;
  TFlatRect r = rect;
  const bool hasWidth = r.Left < r.Right, hasHeight = r.Top > r.Bottom;
  if (!hasWidth && !hasHeight) return std::nullopt;
  // A line is fitted as a thin rectangle around it.
  if (!hasWidth) {
    const double d = 0.001 * (r.Top - r.Bottom);
    r.Left -= d;
    r.Right += d;
  } else if (!hasHeight) {
    const double d = 0.001 * (r.Right - r.Left);
    r.Bottom -= d;
    r.Top += d;
  }
  const double sx = width / (r.Right - r.Left), sy = height / (r.Top - r.Bottom);
  const double scale = sx < sy ? sx : sy;
  if (!std::isfinite(scale) || scale <= 0) return std::nullopt;
  return TRectFit{r, scale};
}

}  // namespace orvix
