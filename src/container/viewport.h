#pragma once
// The arithmetic of a view: flat coordinates to client pixels and back for
// a given origin, scale and client size.

#include <cstdint>
#include <optional>

#include "geometry/flat_types.h"

namespace orvix {

// Largest pixel coordinate a conversion returns (and its negative the
// smallest). Process-wide; 1000000000 unless changed.
int32_t PixelLimit();
void SetPixelLimit(int32_t limit);

// Round half to even in 64 bits, as every flat-to-pixel conversion does.
int64_t RoundHalfEven(double v);

// One view: the flat point at the client's top-left pixel, pixels per flat
// unit and the client size. Value type without side effects.
struct TViewport {
  TFlatPoint Origin;
  double Scale = 1.0;
  int Width = 0;
  int Height = 0;

  TPoint FlatToScreen(const TFlatPoint& p) const;
  TFlatPoint ScreenToFlat(const TPoint& pixel) const;
  // Both normalised (Left <= Right; pixel Top <= Bottom, flat Bottom <= Top).
  TRect FlatRectToScreen(const TFlatRect& r) const;
  TFlatRect ScreenRectToFlat(const TRect& r) const;
  double ScreenToFlatLength(double pixels) const { return pixels / Scale; }
  double FlatToScreenLength(double length) const { return length * Scale; }
  double ScreenToFlatArea(double pixels) const { return pixels / (Scale * Scale); }
  double FlatToScreenArea(double area) const { return area * Scale * Scale; }
  // The flat rectangle of the client area and its centre.
  TFlatRect ViewRect() const;
  TFlatPoint ViewCenter() const;
};

// How a client area of Width x Height fits R: the rectangle it centres on
// (a line widened into a thin rectangle around it) and the scale that fits
// it, before any limits; none where nothing fits (an empty rectangle, a
// point, a client without a usable size).
struct TRectFit {
  TFlatRect Rect;
  double Scale = 1.0;
};
std::optional<TRectFit> FitRect(const TFlatRect& r, int width, int height);

// A view scale within what the view's arithmetic holds (1e-33 to 1e33); NaN,
// from a damaged extent say, counts as too small.
double BoundedViewScale(double scale);

}  // namespace orvix
