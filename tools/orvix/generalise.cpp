#include "tools/orvix/generalise.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <stdexcept>
#include <unordered_map>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "geometry/parts_walk.h"

namespace orvix::tool {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
// Grid steps counted from 0 stay well inside what doubles hold exactly.
constexpr double kMaxGridSteps = 0x1p50;

struct TVertexKey {
  int64_t X = 0, Y = 0;
  friend bool operator==(const TVertexKey&, const TVertexKey&) = default;
};

uint64_t Mix(uint64_t v) {
  v ^= v >> 33;
  v *= 0xff51afd7ed558ccdULL;
  v ^= v >> 33;
  v *= 0xc4ceb9fe1a85ec53ULL;
  return v ^ (v >> 33);
}

struct TVertexHash {
  size_t operator()(const TVertexKey& k) const { return size_t(Mix(uint64_t(k.X) * 0x9E3779B97F4A7C15ULL ^ uint64_t(k.Y))); }
};

// One use of an arc by a part, in the arc's stored direction or against it.
struct TArcUse {
  uint32_t Arc = 0;
  bool Reversed = false;
};

struct TPart {
  std::vector<TArcUse> Arcs;
  std::vector<TFlatPoint> Loose;  // a part that snapping would spoil, kept as it came
  TFlatRect Bounds = EmptyFlatRect;
  bool RepeatsFirst = false;  // a ring whose input closed it with its first point
};

struct TShapeTopology {
  const TShapeRecord* Copy = nullptr;  // shapes passed through, owned by TData::Copies
  uint8_t Kind = skNull;               // skPolyLine or skPolygon for generalised shapes
  std::vector<TPart> Parts;
};

// A vertex seen with these two neighbours (unordered); a second sighting
// with other neighbours makes it a node.
struct TNeighbours {
  uint32_t A = kNone, B = kNone;
  bool Node = false;
};

bool Finite(const TPolyShape& poly) {
  for (int32_t i = 0; i < poly.NumPoints; ++i)
    if (!std::isfinite(poly.Points[i].X) || !std::isfinite(poly.Points[i].Y)) return false;
  return true;
}

void Grow(TFlatRect& r, const TFlatPoint& p) {
  r.Left = std::min(r.Left, p.X), r.Right = std::max(r.Right, p.X);
  r.Bottom = std::min(r.Bottom, p.Y), r.Top = std::max(r.Top, p.Y);
}

}  // namespace

struct TSharedBorders::TData {
  double Grid = 1;
  std::vector<TVertexKey> Vertices;
  // Arc k is ArcPoints[ArcStart[k] .. ArcStart[k + 1]); Importance runs beside
  // it: the tolerance below which Douglas-Peucker keeps the point.
  std::vector<uint32_t> ArcPoints;
  std::vector<size_t> ArcStart{0};
  std::vector<double> Importance;
  std::vector<uint64_t> ArcLayers;  // bit i % 64 set when layer i draws the arc
  std::vector<std::vector<TShapeTopology>> Layers;
  TLocalHeap Copies;

  size_t ArcCount() const { return ArcStart.size() - 1; }
  std::span<const uint32_t> Arc(uint32_t k) const { return {ArcPoints.data() + ArcStart[k], ArcStart[k + 1] - ArcStart[k]}; }
  TFlatPoint Flat(uint32_t vertex) const {
    return {double(Vertices[vertex].X) * Grid, double(Vertices[vertex].Y) * Grid};
  }
};

namespace {

using TData = TSharedBorders::TData;

// A part's vertices after snapping, before it is cut into arcs.
struct TRawPart {
  std::vector<uint32_t> Vertices;
  bool Ring = false;
};

class TBuilder {
public:
  TBuilder(TData& data, double grid) : D(data) { D.Grid = grid; }

  void Build(const std::vector<std::vector<const TShapeRecord*>>& layers) {
    Coarsen(layers);
    std::vector<std::vector<std::vector<TRawPart>>> raw(layers.size());
    D.Layers.resize(layers.size());
    for (size_t i = 0; i < layers.size(); ++i) {
      raw[i].resize(layers[i].size());
      D.Layers[i].resize(layers[i].size());
      for (size_t k = 0; k < layers[i].size(); ++k) Snap(layers[i][k], D.Layers[i][k], raw[i][k]);
    }
    for (const auto& layer : raw)
      for (const auto& shape : layer)
        for (const TRawPart& part : shape) FindNodes(part);
    for (size_t i = 0; i < raw.size(); ++i)
      for (size_t k = 0; k < raw[i].size(); ++k)
        for (size_t p = 0; p < raw[i][k].size(); ++p) Cut(raw[i][k][p], D.Layers[i][k].Parts[p], uint64_t(1) << (i % 64));
    D.Importance.assign(D.ArcPoints.size(), kInfinity);
    for (uint32_t a = 0; a < D.ArcCount(); ++a) Rank(a);
  }

private:
  // The grid is anchored on 0, so that every call on the same grid snaps a
  // point alike; it is coarsened where the data lies further out than
  // doubles count grid steps exactly.
  void Coarsen(const std::vector<std::vector<const TShapeRecord*>>& layers) {
    double far = 0;
    for (const auto& layer : layers)
      for (const TShapeRecord* s : layer)
        if (const TPolyShape* poly = AsPolyShape(s); poly && Finite(*poly))
          for (int32_t i = 0; i < poly->NumPoints; ++i)
            far = std::max({far, std::fabs(poly->Points[i].X), std::fabs(poly->Points[i].Y)});
    D.Grid = std::max(D.Grid, far / kMaxGridSteps);
  }

  uint32_t Vertex(const TFlatPoint& p) {
    const TVertexKey key{std::llround(p.X / D.Grid), std::llround(p.Y / D.Grid)};
    const auto [it, fresh] = FIds.try_emplace(key, uint32_t(D.Vertices.size()));
    if (fresh) {
      if (D.Vertices.size() >= kNone - 1) throw std::length_error("generalisation: too many vertices");
      D.Vertices.push_back(key);
      FNeighbours.emplace_back();
    }
    return it->second;
  }

  void Snap(const TShapeRecord* shape, TShapeTopology& topology, std::vector<TRawPart>& raw) {
    const TPolyShape* poly = AsPolyShape(shape);
    if (!poly || !Finite(*poly)) {
      topology.Copy = CloneShape(&D.Copies, shape);
      return;
    }
    topology.Kind = IsPolygonKind(poly->Kind()) ? skPolygon : skPolyLine;
    const bool ring = topology.Kind == skPolygon;
    const std::span<const TFlatPoint> points(poly->Points, size_t(std::max(poly->NumPoints, 0)));
    detail::ForEachPart(points, {poly->Parts, size_t(std::max(poly->NumParts, 0))}, [&](size_t start, size_t count) {
      TPart& part = topology.Parts.emplace_back();
      TRawPart& r = raw.emplace_back();
      r.Ring = ring;
      for (size_t i = start; i < start + count; ++i) {
        Grow(part.Bounds, points[i]);
        const uint32_t v = Vertex(points[i]);
        if (r.Vertices.empty() || r.Vertices.back() != v) r.Vertices.push_back(v);
      }
      if (ring) {
        part.RepeatsFirst = count > 1 && points[start] == points[start + count - 1];
        while (r.Vertices.size() > 1 && r.Vertices.back() == r.Vertices.front()) r.Vertices.pop_back();
      }
      // Rings of fewer than three vertices and lines of one are below the grid.
      if (r.Vertices.size() < (ring ? 3u : 2u)) {
        part.Loose.assign(points.begin() + ptrdiff_t(start), points.begin() + ptrdiff_t(start + count));
        r.Vertices.clear();
      }
    });
  }

  void See(uint32_t v, uint32_t a, uint32_t b) {
    TNeighbours& n = FNeighbours[v];
    if (n.Node) return;
    if (a > b) std::swap(a, b);
    if (n.A == kNone && n.B == kNone) {
      n.A = a, n.B = b;
      return;
    }
    if (n.A != a || n.B != b) n.Node = true;
  }

  void FindNodes(const TRawPart& part) {
    const std::vector<uint32_t>& v = part.Vertices;
    const size_t n = v.size();
    if (n == 0) return;
    if (part.Ring) {
      for (size_t i = 0; i < n; ++i) See(v[i], v[(i + n - 1) % n], v[(i + 1) % n]);
      return;
    }
    FNeighbours[v.front()].Node = FNeighbours[v.back()].Node = true;
    for (size_t i = 1; i + 1 < n; ++i) See(v[i], v[i - 1], v[i + 1]);
  }

  void Cut(const TRawPart& raw, TPart& part, uint64_t layer) {
    std::vector<uint32_t> v = raw.Vertices;
    if (v.empty()) return;
    if (raw.Ring) {
      const auto node = std::find_if(v.begin(), v.end(), [&](uint32_t x) { return FNeighbours[x].Node; });
      // A ring without nodes is one closed arc, started at its lowest vertex
      // so that every shape drawing it cuts it alike.
      std::rotate(v.begin(), node != v.end() ? node : std::min_element(v.begin(), v.end()), v.end());
      v.push_back(v.front());
    }
    size_t from = 0;
    for (size_t i = 1; i < v.size(); ++i)
      if (i + 1 == v.size() || FNeighbours[v[i]].Node) {
        part.Arcs.push_back(AddArc(std::span<const uint32_t>(v).subspan(from, i - from + 1)));
        D.ArcLayers[part.Arcs.back().Arc] |= layer;
        from = i;
      }
  }

  // The arc in its canonical direction (the lexically smaller), kept once.
  TArcUse AddArc(std::span<const uint32_t> points) {
    FSequence.assign(points.begin(), points.end());
    const bool reversed = std::lexicographical_compare(points.rbegin(), points.rend(), points.begin(), points.end());
    if (reversed) std::reverse(FSequence.begin(), FSequence.end());
    uint64_t hash = FSequence.size();
    for (uint32_t x : FSequence) hash = Mix(hash ^ x) + x;
    auto [it, fresh] = FArcsByHash.try_emplace(hash, uint32_t(D.ArcCount()));
    for (uint32_t a = it->second; !fresh && a != kNone; a = FSameHash[a])
      if (std::ranges::equal(D.Arc(a), FSequence)) return {a, reversed};
    const auto arc = uint32_t(D.ArcCount());
    FSameHash.push_back(fresh ? kNone : it->second);
    it->second = arc;
    D.ArcPoints.insert(D.ArcPoints.end(), FSequence.begin(), FSequence.end());
    D.ArcStart.push_back(D.ArcPoints.size());
    D.ArcLayers.push_back(0);
    return {arc, reversed};
  }

  // Douglas-Peucker once with every split recorded: a point's importance is
  // its distance from the chord that split it off, never more than its
  // parent's, so keeping the points above a tolerance is Douglas-Peucker at
  // that tolerance.
  //
  // Splits that peel one point at a time cost the square of the arc's
  // length; past a budget of work, spans are split in the middle instead.
  // The middle point takes the span's largest distance as its importance,
  // so that a span whose points all lie within the tolerance still goes
  // whole and one that does not keeps its middle: a few more points, still
  // within the tolerance, for n log n work at most.
  void Rank(uint32_t arc) {
    const size_t base = D.ArcStart[arc];
    const std::span<const uint32_t> points = D.Arc(arc);
    struct TSpan {
      size_t First, Last;
      double Limit;
    };
    std::vector<TSpan> stack{{0, points.size() - 1, kInfinity}};
    size_t work = 0;
    const size_t budget = 64 * points.size() + 4096;
    while (!stack.empty()) {
      const TSpan s = stack.back();
      stack.pop_back();
      if (s.Last <= s.First + 1) continue;
      size_t far = s.First + 1;
      double farthest = -1;
      for (size_t i = s.First + 1; i < s.Last; ++i) {
        const double d = Distance(points[i], points[s.First], points[s.Last]);
        if (d > farthest) farthest = d, far = i;
      }
      work += s.Last - s.First;
      if (work > budget) far = (s.First + s.Last) / 2;
      const double importance = std::min(farthest, s.Limit);
      D.Importance[base + far] = importance;
      stack.push_back({s.First, far, importance});
      stack.push_back({far, s.Last, importance});
    }
  }

  // In grid steps, from a point to a segment (to a point when the ends meet).
  double Distance(uint32_t p, uint32_t a, uint32_t b) const {
    const double px = double(D.Vertices[p].X), py = double(D.Vertices[p].Y);
    const double ax = double(D.Vertices[a].X), ay = double(D.Vertices[a].Y);
    const double dx = double(D.Vertices[b].X) - ax, dy = double(D.Vertices[b].Y) - ay;
    const double length2 = dx * dx + dy * dy;
    const double t = length2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
  }

  TData& D;
  std::unordered_map<TVertexKey, uint32_t, TVertexHash> FIds;
  std::vector<TNeighbours> FNeighbours;
  std::unordered_map<uint64_t, uint32_t> FArcsByHash;  // the latest arc of each hash
  std::vector<uint32_t> FSameHash;                      // the arc before it with that hash
  std::vector<uint32_t> FSequence;
};

// Which points of each arc one tolerance keeps.
class TSelection {
public:
  TSelection(const TData& data, double tolerance) : D(data), FTolerance(tolerance / data.Grid), FKept(data.ArcPoints.size()) {
    FInterior.resize(D.ArcCount());
    for (uint32_t a = 0; a < D.ArcCount(); ++a) {
      size_t count = 0;
      const size_t first = D.ArcStart[a], last = D.ArcStart[a + 1] - 1;
      for (size_t i = first; i <= last; ++i)
        if ((FKept[i] = i == first || i == last || D.Importance[i] > FTolerance)) ++count;
      FInterior[a] = count - 2;
    }
  }

  // Whether a ring of these arcs has three distinct vertices: counting is
  // not enough, since a ring may pass a vertex twice.
  bool IsTriangle(const TPart& part) const {
    uint32_t seen[2] = {kNone, kNone};
    for (const TArcUse& u : part.Arcs) {
      bool done = false;
      ForEachKept(u, false, [&](uint32_t v) {
        if (done || v == seen[0] || v == seen[1]) return;
        if (seen[0] == kNone) seen[0] = v;
        else if (seen[1] == kNone) seen[1] = v;
        else done = true;
      });
      if (done) return true;
    }
    return false;
  }

  // Adds back the most important points of the part's arcs, one at a time
  // to the arc with most to give, until the ring is at least a triangle.
  void MakeTriangle(const TPart& part) {
    while (!IsTriangle(part)) {
      uint32_t best = kNone;
      size_t spare = 0;
      for (const TArcUse& u : part.Arcs) {
        const size_t left = D.Arc(u.Arc).size() - 2 - FInterior[u.Arc];
        if (left > spare) spare = left, best = u.Arc;
      }
      if (best == kNone) return;
      KeepOneMore(best);
    }
  }

  template <class Fn>
  void ForEachKept(const TArcUse& use, bool withLast, Fn&& fn) const {
    const size_t first = D.ArcStart[use.Arc], last = D.ArcStart[use.Arc + 1] - 1;
    for (size_t k = 0; k + (withLast ? 0 : 1) <= last - first; ++k) {
      const size_t i = use.Reversed ? last - k : first + k;
      if (FKept[i]) fn(D.ArcPoints[i]);
    }
  }

  // Adds back points where a simplified segment crosses another segment of
  // its layer, round after round until none does: the most important point
  // it left out each time, so that every round moves both towards the
  // input. The first round looks at every simplified segment, later ones at
  // the segments the round before made. Crossings the input has itself
  // stay; so do the few left after the last round.
  void RepairCrossings() {
    std::vector<TSegment> segments = KeptSegments();
    std::vector<TBoxed> boxes;
    std::vector<uint32_t> look;
    for (uint32_t i = 0; i < segments.size(); ++i) {
      boxes.push_back({BoxOf(segments[i]), i});
      if (Simplified(segments[i])) look.push_back(i);
    }
    TBoxTree tree(boxes.begin(), boxes.end());
    std::vector<bool> gone(segments.size());  // split since: the tree still holds them
    std::vector<TBoxed> near;
    for (int round = 0; round < kRepairRounds && !look.empty(); ++round) {
      std::vector<uint32_t> split;
      for (const uint32_t i : look) {
        near.clear();
        tree.query(boost::geometry::index::intersects(BoxOf(segments[i])), std::back_inserter(near));
        for (const TBoxed& other : near) {
          const uint32_t j = other.second;
          if (j == i || gone[j] || !(D.ArcLayers[segments[i].Arc] & D.ArcLayers[segments[j].Arc]) ||
              !Cross(segments[i], segments[j]))
            continue;
          for (const uint32_t k : {i, j})
            if (Simplified(segments[k])) split.push_back(k);
        }
      }
      std::sort(split.begin(), split.end());
      split.erase(std::unique(split.begin(), split.end()), split.end());
      look.clear();
      for (const uint32_t i : split) {
        const TSegment s = segments[i];
        const size_t kept = KeepBestWithin(s);
        gone[i] = true;
        for (const TSegment part : {TSegment{s.Arc, s.From, kept}, TSegment{s.Arc, kept, s.To}}) {
          const auto index = uint32_t(segments.size());
          segments.push_back(part);
          gone.push_back(false);
          tree.insert({BoxOf(part), index});
          look.push_back(index);
        }
      }
    }
  }

private:
  // A segment of the kept points: arc points From and To, with those between left out.
  struct TSegment {
    uint32_t Arc;
    size_t From, To;
  };
  using TBgPoint = boost::geometry::model::point<double, 2, boost::geometry::cs::cartesian>;
  using TBox = boost::geometry::model::box<TBgPoint>;
  using TBoxed = std::pair<TBox, uint32_t>;
  using TBoxTree = boost::geometry::index::rtree<TBoxed, boost::geometry::index::rstar<16>>;
  static constexpr int kRepairRounds = 32;

  std::vector<TSegment> KeptSegments() const {
    std::vector<TSegment> segments;
    for (uint32_t a = 0; a < D.ArcCount(); ++a)
      for (size_t i = D.ArcStart[a], from = i; ++i < D.ArcStart[a + 1];)
        if (FKept[i]) segments.push_back({a, from, i}), from = i;
    return segments;
  }

  static bool Simplified(const TSegment& s) { return s.To > s.From + 1; }

  TBox BoxOf(const TSegment& s) const {
    const TVertexKey& a = D.Vertices[D.ArcPoints[s.From]];
    const TVertexKey& b = D.Vertices[D.ArcPoints[s.To]];
    return {{double(std::min(a.X, b.X)), double(std::min(a.Y, b.Y))}, {double(std::max(a.X, b.X)), double(std::max(a.Y, b.Y))}};
  }

  // Whether the two segments cross at a point inside both: segments that
  // meet at an end (neighbours along a line, arcs at a node) do not.
  bool Cross(const TSegment& s, const TSegment& t) const {
    const uint32_t s1 = D.ArcPoints[s.From], s2 = D.ArcPoints[s.To], t1 = D.ArcPoints[t.From], t2 = D.ArcPoints[t.To];
    if (s1 == t1 || s1 == t2 || s2 == t1 || s2 == t2) return false;
    auto side = [&](uint32_t a, uint32_t b, uint32_t c) {
      const TVertexKey &p = D.Vertices[a], &q = D.Vertices[b], &r = D.Vertices[c];
      const double v = double(q.X - p.X) * double(r.Y - p.Y) - double(q.Y - p.Y) * double(r.X - p.X);
      return (v > 0) - (v < 0);
    };
    return side(s1, s2, t1) * side(s1, s2, t2) < 0 && side(t1, t2, s1) * side(t1, t2, s2) < 0;
  }

  size_t KeepBestWithin(const TSegment& s) {
    size_t best = s.From + 1;
    for (size_t i = s.From + 1; i < s.To; ++i)
      if (D.Importance[i] > D.Importance[best]) best = i;
    FKept[best] = true;
    ++FInterior[s.Arc];
    return best;
  }

  void KeepOneMore(uint32_t arc) {
    size_t best = 0;
    double importance = -1;
    for (size_t i = D.ArcStart[arc] + 1; i + 1 < D.ArcStart[arc + 1]; ++i)
      if (!FKept[i] && D.Importance[i] > importance) importance = D.Importance[i], best = i;
    FKept[best] = true;
    ++FInterior[arc];
  }

  const TData& D;
  double FTolerance;
  std::vector<bool> FKept;
  std::vector<size_t> FInterior;  // kept points of each arc, its ends left out
};

bool FitsWithin(const TFlatRect& r, double tolerance) { return r.Right - r.Left <= tolerance && r.Top - r.Bottom <= tolerance; }

TShapeRecord* Assemble(const TData& d, const TShapeTopology& shape, const TSelection& selection,
                       const std::vector<bool>& dropped, TLocalHeap& heap) {
  const bool ring = shape.Kind == skPolygon;
  std::vector<TFlatPoint> points;
  std::vector<int32_t> sizes;
  for (size_t p = 0; p < shape.Parts.size(); ++p) {
    if (dropped[p]) continue;
    const TPart& part = shape.Parts[p];
    const size_t start = points.size();
    auto add = [&](uint32_t v) { points.push_back(d.Flat(v)); };
    if (!part.Arcs.empty()) {
      for (size_t a = 0; a < part.Arcs.size(); ++a) selection.ForEachKept(part.Arcs[a], !ring && a + 1 == part.Arcs.size(), add);
      if (ring && part.RepeatsFirst) points.push_back(points[start]);
    } else {
      points.insert(points.end(), part.Loose.begin(), part.Loose.end());
    }
    sizes.push_back(int32_t(points.size() - start));
  }
  if (points.empty()) return nullptr;
  TPolyShape* out = ring ? NewPolygonShape(&heap, int32_t(points.size()), int32_t(sizes.size()))
                         : NewPolyLineShape(&heap, int32_t(points.size()), int32_t(sizes.size()));
  std::copy(points.begin(), points.end(), out->Points);
  std::copy(sizes.begin(), sizes.end(), out->Parts);
  out->Bounds = EmptyFlatRect;
  for (const TFlatPoint& p : points) Grow(out->Bounds, p);
  return out;
}

}  // namespace

TSharedBorders::TSharedBorders(const std::vector<std::vector<const TShapeRecord*>>& layers, double grid)
    : FData(std::make_unique<TData>()) {
  if (!(grid > 0) || !std::isfinite(grid)) throw std::invalid_argument("generalisation: grid must be a positive number");
  TBuilder(*FData, grid).Build(layers);
}

TSharedBorders::~TSharedBorders() = default;

size_t TSharedBorders::ArcVertexCount() const { return FData->ArcPoints.size(); }

std::vector<std::vector<TShapeRecord*>> TSharedBorders::Generalise(double tolerance, TLocalHeap& heap, TSmallParts small) const {
  if (std::isnan(tolerance)) throw std::invalid_argument("generalisation: tolerance is not a number");
  const TData& d = *FData;
  TSelection selection(d, tolerance);
  // Which parts vanish is decided first and triangles are restored after, so
  // that an arc shared by two rings gets the same points for both.
  std::vector<std::vector<std::vector<bool>>> dropped(d.Layers.size());
  for (size_t i = 0; i < d.Layers.size(); ++i)
    for (const TShapeTopology& shape : d.Layers[i]) {
      std::vector<bool>& parts = dropped[i].emplace_back(shape.Parts.size());
      for (size_t p = 0; p < shape.Parts.size(); ++p) {
        const TPart& part = shape.Parts[p];
        parts[p] = small == TSmallParts::Drop && FitsWithin(part.Bounds, tolerance);
        if (!parts[p] && shape.Kind == skPolygon && !part.Arcs.empty()) selection.MakeTriangle(part);
      }
    }
  // A triangle restored late may add a point to an arc of a ring seen before,
  // and so may the crossings repaired after: that only adds vertices, so one
  // pass over the shapes suffices.
  selection.RepairCrossings();
  std::vector<std::vector<TShapeRecord*>> out(d.Layers.size());
  for (size_t i = 0; i < d.Layers.size(); ++i) {
    out[i].reserve(d.Layers[i].size());
    for (size_t k = 0; k < d.Layers[i].size(); ++k) {
      const TShapeTopology& shape = d.Layers[i][k];
      out[i].push_back(shape.Copy || shape.Kind == skNull ? CloneShape(&heap, shape.Copy)
                                                          : Assemble(d, shape, selection, dropped[i][k], heap));
    }
  }
  return out;
}

std::vector<std::vector<const TShapeRecord*>> ShapesOf(const std::vector<const TLayerContent*>& layers) {
  std::vector<std::vector<const TShapeRecord*>> shapes;
  for (const TLayerContent* layer : layers) {
    std::vector<const TShapeRecord*>& out = shapes.emplace_back();
    for (const TDrawnFeature& f : layer->Features) out.push_back(f.Shape);
  }
  return shapes;
}

TLayerContent WithShapes(const TLayerContent& content, const std::vector<TShapeRecord*>& shapes, TLocalHeap& heap) {
  if (shapes.size() != content.Features.size()) throw std::invalid_argument("generalisation: one shape per feature");
  TLayerContent out = content;
  for (size_t k = 0; k < shapes.size(); ++k) out.Features[k].Shape = shapes[k] ? shapes[k] : NewNullShape(&heap);
  return out;
}

std::vector<std::vector<TShapeRecord*>> GeneraliseShapes(const std::vector<std::vector<const TShapeRecord*>>& layers,
                                                         double tolerance, TLocalHeap& heap, TSmallParts small) {
  const double grid = tolerance > 0 && std::isfinite(tolerance) ? tolerance / 16 : 1e-9;
  return TSharedBorders(layers, grid).Generalise(tolerance, heap, small);
}

}  // namespace orvix::tool
