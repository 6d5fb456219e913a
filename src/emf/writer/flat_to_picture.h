#pragma once
// Maps a flat extent (map coordinates, Y up) onto a picture's logical space
// (Y down), for drawing features into a layer picture.

#include "emf/writer/emf_writer.h"
#include "geometry/flat_types.h"

#include <cstdint>
#include <vector>

namespace orvix::emf {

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

  std::int32_t LogicalWidth() const { return FWidth; }
  std::int32_t LogicalHeight() const { return FHeight; }
  // Logical units per flat unit.
  double Scale() const { return FScale; }
  // Setup of a picture whose logical space is this mapping's.
  TEmfPictureSetup Setup(const TEmfDevice& device = {}) const;

  // Logical point of a flat point, rounded; far-away points are clamped to
  // what 32-bit records hold.
  TPoint ToLogical(const TFlatPoint& p) const;
  std::vector<TPoint> ToLogical(const std::vector<TFlatPoint>& points) const;

 private:
  TFlatRect FExtent;
  double FScale = 1;
  std::int32_t FWidth = 1;
  std::int32_t FHeight = 1;
};

}  // namespace orvix::emf
