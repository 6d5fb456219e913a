#pragma once
// A first picture of the map: raster tiles of the whole extent at a few
// zoom levels, drawn when the map was packed. The viewer shows it while the
// map itself is still being read. It travels as a resource of its own after
// the map; a viewer without one (or with a damaged one) waits for the map as
// before.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/stream.h"
#include "geometry/flat_types.h"

namespace orvix {

inline constexpr std::string_view kMapOverviewResourceName = "ORVIX_OVERVIEW";
// Bounds of what a reader accepts; a larger resource is not read.
inline constexpr size_t kMaxMapOverviewBytes = size_t(256) << 20;
inline constexpr size_t kMaxOverviewLevels = 6;
inline constexpr int32_t kMaxOverviewSide = 32768;
inline constexpr int32_t kMinOverviewTileSize = 16;
inline constexpr int32_t kMaxOverviewTileSize = 4096;
inline constexpr size_t kMaxOverviewTitleBytes = 4096;

// One zoom level: Width x Height pixels over the whole extent, cut into
// square tiles of TileSize pixels (the last column and row smaller), row by
// row from the top-left. A tile holds PNG bytes; an empty one shows only the
// background. The bytes belong to the overview's Storage.
struct TOverviewLevel {
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t TileSize = 256;
  std::vector<std::span<const uint8_t>> Tiles;

  int Columns() const { return (Width + TileSize - 1) / TileSize; }
  int Rows() const { return (Height + TileSize - 1) / TileSize; }
  // Pixels per flat unit across Area.
  double Scale(const TFlatRect& area) const { return Width / (area.Right - area.Left); }
};

struct TMapOverview {
  // The map's full extent (the visible layers'), which the first view shows.
  // Normalised: Left < Right, Bottom < Top.
  TFlatRect Extent{};
  // What the tiles cover: the extent and what the pictures draw beyond it.
  // Normalised, and holding Extent.
  TFlatRect Area{};
  // As the map's BackgroundColor.
  uint32_t BackgroundColor = 0xFFFFFF;
  // The map's scale limits, kept while the map itself is not yet read.
  double MinScale = 1e-33;
  double MaxScale = 1e33;
  // The title the window shows (UTF-8).
  std::string Title;
  // From the coarsest to the finest, each wider than the one before.
  std::vector<TOverviewLevel> Levels;
  // Holds the tiles' bytes (a read resource, or the tiles drawn).
  std::shared_ptr<const void> Storage;
};

// The resource's bytes.
std::vector<uint8_t> FormatMapOverview(const TMapOverview& overview);
// What FormatMapOverview wrote; none when anything is out of bounds, out of
// order or the bytes do not end where the overview does. The tiles point
// into `bytes`, which Storage is to keep.
std::optional<TMapOverview> ParseMapOverview(std::span<const uint8_t> bytes, std::shared_ptr<const void> storage);
// Reads a resource stream (null: none) up to MaxMapOverviewBytes and parses it.
std::optional<TMapOverview> ReadMapOverview(std::unique_ptr<TStream> stream);
// The overview the running program carries; none when it has none.
std::optional<TMapOverview> ReadOwnMapOverview();

}  // namespace orvix
