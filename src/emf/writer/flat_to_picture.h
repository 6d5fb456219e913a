#pragma once
// Maps a flat extent (map coordinates, Y up) onto a picture's logical space
// (Y down), for drawing features into a layer picture.

#include "emf/writer/emf_writer.h"
#include "geometry/flat_types.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace orvix::emf {

// Logical units shared by several pictures: logical points lie on whole
// multiples of the units (flat units per logical unit) from `Origin`,
// whatever each picture's extent, so that two pictures drawing the same
// border put it on the same points.
struct TPictureGrid {
  TFlatPoint Origin;
  double UnitX = 1, UnitY = 1;
};

// The most grid units across an extent: half of what GDI's 27-bit device
// coordinates hold, the other half left for what sticks out of the extent.
inline constexpr std::int32_t kMaxGridUnits = 1 << 26;

// A grid whose lines run along the sides of `extent`, for pictures shown up
// to `maxScale` (pixels per flat unit): units of under a quarter pixel there,
// never coarser than `resolution` units across the extent's longer side nor
// finer than `maxUnits` across it. The two units differ by the rounding that
// puts the sides on lines. Throws std::invalid_argument for an empty or
// non-finite extent.
TPictureGrid PictureGridFor(const TFlatRect& extent, double maxScale, std::int32_t resolution = 30000,
                            std::int32_t maxUnits = kMaxGridUnits);

// The extent widened outwards to the nearest grid lines; a side within a
// millionth of a unit of a line stays as it is, so snapping changes nothing
// for an extent on the lines.
TFlatRect SnapToGrid(const TFlatRect& extent, const TPictureGrid& grid);

// The picture covers the extent exactly: the extent's top-left corner is
// logical (0, 0) and its bottom-right corner (LogicalWidth, LogicalHeight).
class TFlatToPicture {
 public:
  // The extent's longer side gets `resolution` logical units, the other side
  // keeps the aspect (at least one unit). The default keeps features inside
  // the extent within 16-bit records, with room for markers and labels that
  // stick out. Throws std::invalid_argument for an empty or non-finite extent
  // or a resolution outside 1..2^30.
  explicit TFlatToPicture(const TFlatRect& extent, std::int32_t resolution = 30000);
  // A picture on `grid` over SnapToGrid(extent, grid), which the caller gives
  // the layer: one logical unit is one grid unit. Pictures on a grid are
  // written for a device whose pixel is a whole number of 0.01 mm, so that
  // the frame holds their size exactly. Throws std::invalid_argument as
  // above, and for a grid with more than 2^30 units across the extent.
  // Scale() is then the mean of the two axes' scales.
  TFlatToPicture(const TFlatRect& extent, const TPictureGrid& grid);

  std::int32_t LogicalWidth() const { return FWidth; }
  std::int32_t LogicalHeight() const { return FHeight; }
  // Logical units per flat unit.
  double Scale() const { return FScale; }
  // The extent the picture covers.
  const TFlatRect& Extent() const { return FExtent; }
  // Setup of a picture whose logical space is this mapping's, for `device`
  // or, without one, for the default device (the exact one on a grid).
  TEmfPictureSetup Setup() const;
  TEmfPictureSetup Setup(const TEmfDevice& device) const;

  // Logical point of a flat point, rounded; far-away points are clamped to
  // what 32-bit records hold.
  TPoint ToLogical(const TFlatPoint& p) const;
  std::vector<TPoint> ToLogical(const std::vector<TFlatPoint>& points) const;

 private:
  TFlatRect FExtent;
  std::optional<TPictureGrid> FGrid;
  double FLeftLine = 0, FTopLine = 0;  // grid lines of the extent's left and top sides
  double FScale = 1;
  std::int32_t FWidth = 1;
  std::int32_t FHeight = 1;
};

}  // namespace orvix::emf
