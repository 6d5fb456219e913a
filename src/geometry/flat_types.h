#pragma once
// Points and rectangles in flat (map) coordinates and in integer pixels.
// Flat: X grows to the east, Y to the north; a normalised rectangle has
// Left <= Right and Bottom <= Top. Pixels: Y grows downwards.

#include <cstdint>

namespace orvix {

struct TFlatPoint {
  double X = 0;
  double Y = 0;
  friend bool operator==(const TFlatPoint&, const TFlatPoint&) = default;
};

struct TFlatRect {
  double Left = 0;
  double Top = 0;
  double Right = 0;
  double Bottom = 0;
  friend bool operator==(const TFlatRect&, const TFlatRect&) = default;
};

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  friend bool operator==(const TRect&, const TRect&) = default;
};

// Start value of minimum searches and the result of searches over nothing.
inline constexpr double MaxDistance = 1.7e308;
inline constexpr TFlatRect EmptyFlatRect{1.7e308, -1.7e308, -1.7e308, 1.7e308};
inline constexpr TFlatPoint EmptyFlatPoint{1.7e308, 1.7e308};
inline constexpr TRect EmptyPixelRect{2147483647, 2147483647, -2147483647, -2147483647};

}  // namespace orvix
