#pragma once
// A synthetic map as a packed map would hold it: 40 % polygons (a tenth of
// them with a hole), 40 % polylines and 20 % labelled points, spread evenly
// over 30-60 E, 45-63 N, in three styled layers; with the same primitives in
// picture coordinates for drawing them directly.

#include <QColor>
#include <QPolygon>
#include <QRect>

#include <cstdint>
#include <string>
#include <vector>

#include "geometry/flat_types.h"

namespace orvix::bench {

// One object as the layer picture draws it, in logical picture units.
struct TBigMapItem {
  std::vector<QPolygon> Rings;  // polygons: outer ring then hole; lines: one part; points: none
  QPoint At;                    // points: marker centre and label reference
  std::u16string Label;
  QRect Box;                    // logical bounds, labels included
};

struct TBigMapLayer {
  enum class TKind { Polygons, Lines, Points } Kind = TKind::Polygons;
  QColor Pen, Brush;
  int PenWidth = 0;  // logical units; 0 = one-pixel pen
  std::vector<TBigMapItem> Items;
};

struct TBigMap {
  TFlatRect Extent{30, 63, 60, 45};
  int LogicalWidth = 0, LogicalHeight = 0;
  int MarkerSize = 0, LabelHeight = 0;  // logical units
  std::vector<TBigMapLayer> Layers;     // in the document's layer order
  std::vector<std::uint8_t> Packed;     // the document as the viewer loads it
  std::size_t InflatedBytes = 0;
};

TBigMap MakeBigMap(int objects);

}  // namespace orvix::bench
