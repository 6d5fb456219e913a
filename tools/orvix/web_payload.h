#pragma once
// The map as the exported web page reads it: one binary block holding a JSON
// description of the document and its layers, then the layers' pictures and
// objects as little-endian typed arrays the page views without copying.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/layer_roles.h"
#include "document/map_crs_record.h"

namespace orvix {
class TMapViewerData;
}

namespace orvix::tool {

// One level of a tile pyramid: its size in pixels and the tiles drawn.
struct TWebTileLevel {
  int Width = 0, Height = 0, Columns = 0, Rows = 0;
  struct TTile {
    int Column, Row;
    std::vector<uint8_t> Png;
  };
  std::vector<TTile> Tiles;
};

// How one layer's picture travels in the page.
struct TWebPicture {
  std::string Format;          // "svg" or "tiles"; empty: the layer draws nothing
  std::vector<uint8_t> Bytes;  // the SVG file
  std::vector<TWebTileLevel> Levels;  // the tiles, coarsest first
  double Width = 0;            // its own size, for the page's placement
  double Height = 0;
  // How far the picture reaches past the layer's extent, left, top, right
  // and bottom, as shares of the extent's width and height.
  std::array<double, 4> Margins{};
};

// What a packed viewer carries beside its map that the page uses too.
struct TWebMapResources {
  TLayerRoles Roles;            // empty: every layer is a list entry
  std::optional<TMapCrs> Crs;   // none: measures stay in the map's plane
};

// The block: "OXW1", the JSON's length (uint32), the JSON (UTF-8), then the
// arrays the JSON points at, each at an offset that is a multiple of 8.
// `pictures` has one entry per layer, in the document's order; `background`
// is the map's background as "#RRGGBB".
// `symbols` are the SVG files of the layer list's symbols, by image index.
// Texts are the full forms where the document has them.
std::vector<uint8_t> BuildWebPayload(const TMapViewerData& document, const std::vector<TWebPicture>& pictures,
                                     const std::string& background, const std::vector<std::string>& symbols = {},
                                     const TWebMapResources& resources = {});

}  // namespace orvix::tool
