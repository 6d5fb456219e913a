#pragma once
// Generalisation of lines and areas of several layers together, with their
// shared borders kept shared: a border that two shapes draw (of one layer, or
// of two layers such as provinces and countries) is simplified once, so both
// draw the very same points and no sliver or double line opens between them.
//
// How: coordinates are snapped to a fine grid, so that vertices which differ
// by rounding alone become one; every vertex where the set of shapes running
// through it changes (and every line end) is a node; rings and lines are cut
// at the nodes into arcs; an arc drawn twice (in either direction) is kept
// once; each arc is simplified by Douglas-Peucker with its ends fixed; the
// shapes are put back together from their arcs. Nodes never move, so arcs
// still meet where they met. Where a simplified segment crosses another
// segment of its layer (a hole cut by its straightened outline, two
// neighbouring islands), points are added back until none does; layers are
// not repaired against each other, since different sources cross anyway.

#include <cstdint>
#include <memory>
#include <vector>

#include "document/local_heap.h"
#include "document/shape_record.h"
#include "tools/orvix/layer_objects.h"

namespace orvix::tool {

// What becomes of a ring or line that the tolerance leaves too small to see.
enum class TSmallParts {
  Keep,  // a ring keeps at least a triangle of its own vertices, a line its ends
  Drop,  // a ring or line whose bounds fit within the tolerance both ways vanishes
};

// The topology of the poly shapes of several layers, found once and then
// generalised to as many tolerances as wanted (one per scale band, say).
// Holds no pointer to the input: the input may go after construction.
class TSharedBorders {
public:
  // `layers[i][k]`: shape k of layer i; null shapes are allowed. `grid` is
  // the snapping step in flat units (> 0), anchored on 0; vertices closer
  // than it may merge. A sixteenth of the finest tolerance to be asked for
  // serves well. Throws std::invalid_argument for a grid that is not a
  // positive number.
  TSharedBorders(const std::vector<std::vector<const TShapeRecord*>>& layers, double grid);
  ~TSharedBorders();
  TSharedBorders(const TSharedBorders&) = delete;
  TSharedBorders& operator=(const TSharedBorders&) = delete;

  // Per layer, the shapes in the input's order, new in `heap`: a polyline or
  // polygon (kinds 3 and 5; Z and M are dropped) whose points stray no more
  // than `tolerance` flat units (plus half the grid) from the input's;
  // points, multipoints and shapes with non-finite coordinates copied as
  // they are; null where the input was null or every part was dropped.
  // Polygon rings come out as they went in: closed implicitly, or with the
  // first point repeated where the input repeated it.
  std::vector<std::vector<TShapeRecord*>> Generalise(double tolerance, TLocalHeap& heap,
                                                     TSmallParts small = TSmallParts::Keep) const;

  // Vertices of all arcs, each shared arc counted once (for measurements).
  size_t ArcVertexCount() const;

  struct TData;  // the arcs and the shapes made of them; only the source file knows it

private:
  std::unique_ptr<TData> FData;
};

// One tolerance at once, on a grid of a sixteenth of it.
//
// For pictures shown up to a scale of s pixels per flat unit, a tolerance of
// half a pixel there (0.5 / s) changes nothing that can be seen.
std::vector<std::vector<TShapeRecord*>> GeneraliseShapes(const std::vector<std::vector<const TShapeRecord*>>& layers,
                                                         double tolerance, TLocalHeap& heap,
                                                         TSmallParts small = TSmallParts::Keep);

// For layers read from a manifest: the shapes of their drawn features, and a
// layer's content with the shapes replaced by generalised ones (features and
// labels keep their places; a vanished shape becomes a null shape in `heap`).
std::vector<std::vector<const TShapeRecord*>> ShapesOf(const std::vector<const TLayerContent*>& layers);
TLayerContent WithShapes(const TLayerContent& content, const std::vector<TShapeRecord*>& shapes, TLocalHeap& heap);

}  // namespace orvix::tool
