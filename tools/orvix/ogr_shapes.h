#pragma once
// OGR geometries as the document's shape records: points, lines and areas
// (holes included), single and multi; curves are linearised, Z and M dropped.

#include <ogr_geometry.h>

#include <vector>

#include "document/local_heap.h"
#include "document/shape_record.h"

namespace orvix::tool {

// Appends the shapes of `geometry` to `out`, allocated from `heap`: one for
// a simple or multi geometry, one per member of a collection. An empty
// geometry adds nothing. Returns false for a geometry that cannot become a
// shape (too many points for the format, or a kind without a counterpart).
bool AddShapes(const OGRGeometry& geometry, TLocalHeap& heap, std::vector<TShapeRecord*>& out);

}  // namespace orvix::tool
