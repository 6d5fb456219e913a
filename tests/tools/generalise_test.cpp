// Generalisation with shared borders kept shared: fixtures whose borders are
// drawn by two shapes (of one layer or of two), holes, line networks, and
// real data when the shared data folder is there.

#include <gtest/gtest.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <random>
#include <set>

#include "tools/orvix/generalise.h"
#include "tools/orvix/ogr_shapes.h"

namespace orvix::tool {
namespace {

using TChain = std::vector<TFlatPoint>;
using TLayers = std::vector<std::vector<const TShapeRecord*>>;
using TOutput = std::vector<std::vector<TShapeRecord*>>;

TPolyShape* Poly(TLocalHeap& heap, bool polygon, const std::vector<TChain>& parts) {
  size_t total = 0;
  for (const TChain& c : parts) total += c.size();
  TPolyShape* s = polygon ? NewPolygonShape(&heap, int32_t(total), int32_t(parts.size()))
                          : NewPolyLineShape(&heap, int32_t(total), int32_t(parts.size()));
  size_t at = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    s->Parts[i] = int32_t(parts[i].size());
    std::copy(parts[i].begin(), parts[i].end(), s->Points + at);
    at += parts[i].size();
  }
  return s;
}

std::vector<TChain> PartsOf(const TShapeRecord* shape) {
  std::vector<TChain> parts;
  const TPolyShape* poly = AsPolyShape(shape);
  if (!poly) return parts;
  int32_t at = 0;
  for (int32_t i = 0; i < poly->NumParts; ++i) {
    parts.emplace_back(poly->Points + at, poly->Points + at + poly->Parts[i]);
    at += poly->Parts[i];
  }
  return parts;
}

size_t VertexCount(const TOutput& out) {
  size_t n = 0;
  for (const auto& layer : out)
    for (const TShapeRecord* s : layer)
      if (const TPolyShape* p = AsPolyShape(s)) n += size_t(p->NumPoints);
  return n;
}
size_t VertexCount(const TLayers& in) {
  size_t n = 0;
  for (const auto& layer : in)
    for (const TShapeRecord* s : layer)
      if (const TPolyShape* p = AsPolyShape(s)) n += size_t(p->NumPoints);
  return n;
}

// Undirected edges, each with the shapes (layer, index) that draw it.
using TEdge = std::pair<std::pair<double, double>, std::pair<double, double>>;
template <class Layers>
std::map<TEdge, std::set<std::pair<size_t, size_t>>> EdgeUsers(const Layers& layers) {
  std::map<TEdge, std::set<std::pair<size_t, size_t>>> edges;
  for (size_t i = 0; i < layers.size(); ++i)
    for (size_t k = 0; k < layers[i].size(); ++k) {
      const bool ring = layers[i][k] && IsPolygonKind(layers[i][k]->Kind());
      for (const TChain& c : PartsOf(layers[i][k]))
        for (size_t j = 0; j + (ring ? 0 : 1) < c.size(); ++j) {
          std::pair a{c[j].X, c[j].Y}, b{c[(j + 1) % c.size()].X, c[(j + 1) % c.size()].Y};
          if (a == b) continue;
          edges[{std::min(a, b), std::max(a, b)}].insert({i, k});
        }
    }
  return edges;
}

// Every ring keeps at least three distinct vertices.
void ExpectValidRings(const TOutput& out) {
  for (const auto& layer : out)
    for (const TShapeRecord* s : layer) {
      if (!s || !IsPolygonKind(s->Kind())) continue;
      for (const TChain& ring : PartsOf(s)) {
        std::set<std::pair<double, double>> distinct;
        for (const TFlatPoint& p : ring) distinct.insert({p.X, p.Y});
        EXPECT_GE(distinct.size(), 3u);
      }
    }
}

// A chain from a to b with `count` points between, jittered across the chord.
TChain Wiggle(TFlatPoint a, TFlatPoint b, int count, double jitter, std::mt19937& random) {
  std::uniform_real_distribution<double> noise(-jitter, jitter);
  TChain c{a};
  const double nx = -(b.Y - a.Y), ny = b.X - a.X, len = std::hypot(nx, ny);
  for (int i = 1; i <= count; ++i) {
    const double t = double(i) / (count + 1), d = noise(random) / len;
    c.push_back({a.X + t * (b.X - a.X) + d * nx, a.Y + t * (b.Y - a.Y) + d * ny});
  }
  c.push_back(b);
  return c;
}

void Append(TChain& ring, const TChain& chain, bool reversed) {
  TChain c = chain;
  if (reversed) std::reverse(c.begin(), c.end());
  ring.insert(ring.end(), c.begin(), c.end() - 1);  // the next chain starts where this one ends
}

// Provinces on an n x n grid of noisy borders and, in a second layer,
// countries of b x b provinces drawn with the same chains.
struct TProvinces {
  TLocalHeap Heap;
  TLayers Layers{{}, {}};

  TProvinces(int n, int b, int wiggles) {
    std::mt19937 random(7);
    // Horizontal chain (i, j) runs from corner (i, j) to (i + 1, j); vertical from (i, j) to (i, j + 1).
    std::map<std::pair<int, int>, TChain> horizontal, vertical;
    for (int i = 0; i <= n; ++i)
      for (int j = 0; j <= n; ++j) {
        const TFlatPoint corner{i * 100.0, j * 100.0};
        if (i < n) horizontal[{i, j}] = Wiggle(corner, {corner.X + 100, corner.Y}, wiggles, 3, random);
        if (j < n) vertical[{i, j}] = Wiggle(corner, {corner.X, corner.Y + 100}, wiggles, 3, random);
      }
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        TChain ring;
        Append(ring, horizontal[{i, j}], false);
        Append(ring, vertical[{i + 1, j}], false);
        Append(ring, horizontal[{i, j + 1}], true);
        Append(ring, vertical[{i, j}], true);
        Layers[0].push_back(Poly(Heap, true, {ring}));
      }
    for (int i = 0; i < n; i += b)
      for (int j = 0; j < n; j += b) {
        TChain ring;
        for (int k = 0; k < b; ++k) Append(ring, horizontal[{i + k, j}], false);
        for (int k = 0; k < b; ++k) Append(ring, vertical[{i + b, j + k}], false);
        for (int k = b - 1; k >= 0; --k) Append(ring, horizontal[{i + k, j + b}], true);
        for (int k = b - 1; k >= 0; --k) Append(ring, vertical[{i, j + k}], true);
        Layers[1].push_back(Poly(Heap, true, {ring}));
      }
  }
};

TEST(Generalise, BordersOfProvincesAndCountriesStayShared) {
  // Every border of the fixture is drawn twice: by two provinces, or by a
  // province and its country; so must every edge of the output be.
  TProvinces fixture(6, 3, 40);
  for (double tolerance : {0.5, 4.0, 30.0, 500.0}) {
    SCOPED_TRACE(tolerance);
    TLocalHeap heap;
    const TOutput out = GeneraliseShapes(fixture.Layers, tolerance, heap);
    ASSERT_EQ(out.size(), 2u);
    ASSERT_EQ(out[0].size(), 36u);
    ASSERT_EQ(out[1].size(), 4u);
    for (const auto& [edge, users] : EdgeUsers(out)) EXPECT_GE(users.size(), 2u);
    ExpectValidRings(out);
    EXPECT_LT(VertexCount(out), VertexCount(fixture.Layers) / (tolerance > 1 ? 4 : 1));
  }
}

TEST(Generalise, StaysWithinTheTolerance) {
  // Every input vertex lies within the tolerance (plus the snapping grid)
  // of its own shape's output outline.
  TProvinces fixture(2, 1, 60);
  const double tolerance = 2.5;
  TLocalHeap heap;
  const TOutput out = GeneraliseShapes(fixture.Layers, tolerance, heap);
  for (size_t k = 0; k < fixture.Layers[0].size(); ++k) {
    const TChain ring = PartsOf(out[0][k]).at(0);
    const TChain original = PartsOf(fixture.Layers[0][k]).at(0);
    for (const TFlatPoint& p : original) {
      double nearest = MaxDistance;
      for (size_t j = 0; j < ring.size(); ++j) {
        const TFlatPoint a = ring[j], b = ring[(j + 1) % ring.size()];
        const double dx = b.X - a.X, dy = b.Y - a.Y, l2 = dx * dx + dy * dy;
        const double t = l2 > 0 ? std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / l2, 0.0, 1.0) : 0;
        nearest = std::min(nearest, std::hypot(p.X - a.X - t * dx, p.Y - a.Y - t * dy));
      }
      EXPECT_LE(nearest, tolerance * (1 + 1.0 / 16));
    }
  }
}

TEST(Generalise, SmallRingsKeepATriangleOrVanish) {
  TLocalHeap in;
  const TChain outer{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  const TChain hole{{40, 40}, {40, 41}, {41, 41}, {41, 40}};
  const TChain islet{{200, 0}, {201, 0}, {201, 1}, {200.5, 1.2}, {200, 1}};
  const TLayers layers{{Poly(in, true, {outer, hole}), Poly(in, true, {islet})}};
  struct TCase {
    TSmallParts Small;
    size_t Rings, IsletRings;
  };
  for (const TCase c : {TCase{TSmallParts::Keep, 2, 1}, TCase{TSmallParts::Drop, 1, 0}}) {
    TLocalHeap heap;
    const TOutput out = GeneraliseShapes(layers, 10, heap, c.Small);
    EXPECT_EQ(PartsOf(out[0][0]).size(), c.Rings);
    EXPECT_EQ(PartsOf(out[0][0]).at(0), outer);
    EXPECT_EQ(out[0][1] == nullptr, c.IsletRings == 0);
    ExpectValidRings(out);
  }
}

// Whether any two edges of the shapes cross inside both.
bool AnyCrossing(const std::vector<const TShapeRecord*>& shapes) {
  std::vector<std::pair<TFlatPoint, TFlatPoint>> edges;
  for (const TShapeRecord* s : shapes)
    for (const TChain& c : PartsOf(s))
      for (size_t j = 0; j < c.size(); ++j) edges.push_back({c[j], c[(j + 1) % c.size()]});
  auto side = [](TFlatPoint a, TFlatPoint b, TFlatPoint c) { return (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X); };
  for (const auto& [a, b] : edges)
    for (const auto& [c, d] : edges)
      if (side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0) return true;
  return false;
}

TEST(Generalise, SimplifiedEdgesDoNotCrossTheirLayer) {
  // A bump of the outline smaller than the tolerance, with a hole in it that
  // the straightened outline would cut; in another layer, the same triangle
  // is left to cross (layers of different sources cross anyway).
  const TChain outer{{0, 0}, {40, 0}, {50, -12}, {60, 0}, {100, 0}, {100, 100}, {0, 100}};
  const TChain hole{{48, -4}, {50, 2}, {52, -4}};
  TLocalHeap in;
  struct TCase {
    const char* Name;
    TLayers Layers;
    bool Bump;
  };
  const TCase cases[] = {
      {"hole", {{Poly(in, true, {outer, hole})}}, true},
      {"other layer", {{Poly(in, true, {outer})}, {Poly(in, true, {hole})}}, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TLocalHeap heap;
    const TOutput out = GeneraliseShapes(c.Layers, 16, heap);
    const TChain ring = PartsOf(out[0][0]).at(0);
    EXPECT_EQ(std::find(ring.begin(), ring.end(), TFlatPoint{50, -12}) != ring.end(), c.Bump);
    EXPECT_EQ(AnyCrossing({out[0].begin(), out[0].end()}), false);
  }
}

TEST(Generalise, SquaresSharingAnEdgeWithCollinearPoints) {
  // The shared edge has points along it in one square and not in the other:
  // after generalisation both draw it the same way, corner to corner.
  TLocalHeap in;
  const TLayers layers{{Poly(in, true, {{{0, 0}, {10, 0}, {10, 5}, {10, 10}, {0, 10}}}),
                        Poly(in, true, {{{10, 0}, {20, 0}, {20, 10}, {10, 10}}})}};
  TLocalHeap heap;
  const TOutput out = GeneraliseShapes(layers, 0.1, heap);
  const auto users = EdgeUsers(out);
  EXPECT_EQ(users.at({{10, 0}, {10, 10}}).size(), 2u);
  EXPECT_EQ(VertexCount(out), 8u);
}

TEST(Generalise, LineNetworkKeepsItsJunctionsAndSharedStretches) {
  // A river with a tributary joining half-way, and in a second layer a
  // border running along the river's first half.
  std::mt19937 random(3);
  TChain river = Wiggle({0, 0}, {500, 0}, 50, 2, random);
  const TChain rest = Wiggle({500, 0}, {1000, 0}, 50, 2, random);
  const TChain along(river.begin(), river.end());
  river.insert(river.end(), rest.begin() + 1, rest.end());
  const TChain tributary = Wiggle({500, 300}, {500, 0}, 30, 2, random);
  TLocalHeap in;
  const TLayers layers{{Poly(in, false, {river}), Poly(in, false, {tributary})}, {Poly(in, false, {along})}};
  TLocalHeap heap;
  const TOutput out = GeneraliseShapes(layers, 10, heap);
  const TChain r = PartsOf(out[0][0]).at(0), t = PartsOf(out[0][1]).at(0), a = PartsOf(out[1][0]).at(0);
  EXPECT_EQ(r.front(), (TFlatPoint{0, 0}));
  EXPECT_EQ(r.back(), (TFlatPoint{1000, 0}));
  EXPECT_NE(std::find(r.begin(), r.end(), TFlatPoint{500, 0}), r.end());
  EXPECT_EQ(t.back(), (TFlatPoint{500, 0}));
  EXPECT_EQ(a, TChain(r.begin(), std::find(r.begin(), r.end(), TFlatPoint{500, 0}) + 1));
  EXPECT_LT(r.size(), 20u);
}

double SegmentDistance(const TFlatPoint& p, const TFlatPoint& a, const TFlatPoint& b) {
  const double dx = b.X - a.X, dy = b.Y - a.Y, l2 = dx * dx + dy * dy;
  const double t = l2 > 0 ? std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / l2, 0.0, 1.0) : 0;
  return std::hypot(p.X - a.X - t * dx, p.Y - a.Y - t * dy);
}

// A zigzag of shrinking teeth makes plain Douglas-Peucker peel one point per
// split; it must still end soon, within the tolerance.
TEST(Generalise, ShrinkingZigzagStaysWithinTheTolerance) {
  TChain line;
  for (int i = 0; i < 200000; ++i) line.push_back({double(i), (i % 2 ? 1 : -1) * 1000 * std::pow(0.9999, i)});
  TLocalHeap in, heap;
  const TLayers layers{{Poly(in, false, {line})}};
  const double tolerance = 5;
  const TChain out = PartsOf(GeneraliseShapes(layers, tolerance, heap)[0][0]).at(0);
  EXPECT_LT(out.size(), line.size() / 2);
  // Every input point lies within the tolerance (and the grid) of the output's segments about it.
  size_t k = 0;
  for (const TFlatPoint& p : line) {
    while (k + 2 < out.size() && out[k + 1].X < p.X - 1) ++k;
    double nearest = MaxDistance;
    for (size_t j = k; j + 1 < out.size() && j < k + 3; ++j) nearest = std::min(nearest, SegmentDistance(p, out[j], out[j + 1]));
    ASSERT_LE(nearest, tolerance * (1 + 1.0 / 16)) << p.X;
  }
}

TEST(Generalise, PointsAndOddShapesPassThrough) {
  TLocalHeap in;
  TPointShape* point = NewPointShape(&in);
  point->X = 3, point->Y = 4;
  TPolyShape* broken = Poly(in, true, {{{0, 0}, {NAN, 1}, {1, 1}}});
  const TLayers layers{{point, nullptr, broken, NewNullShape(&in)}};
  TLocalHeap heap;
  const TOutput out = GeneraliseShapes(layers, 10, heap);
  ASSERT_EQ(out[0].size(), 4u);
  EXPECT_TRUE(SameShape(out[0][0], point));
  EXPECT_EQ(out[0][1], nullptr);
  EXPECT_TRUE(SameShape(out[0][2], broken));
  EXPECT_EQ(out[0][3]->Kind(), skNull);
}

TEST(Generalise, OneTopologyServesSeveralTolerances) {
  TProvinces fixture(4, 2, 30);
  const TSharedBorders borders(fixture.Layers, 0.05);
  size_t previous = SIZE_MAX;
  for (double tolerance : {0.1, 1.0, 10.0, 100.0}) {
    TLocalHeap heap;
    const TOutput out = borders.Generalise(tolerance, heap);
    EXPECT_LE(VertexCount(out), previous);
    previous = VertexCount(out);
    for (const auto& [edge, users] : EdgeUsers(out)) EXPECT_GE(users.size(), 2u);
  }
  EXPECT_THROW(TSharedBorders(fixture.Layers, 0), std::invalid_argument);
}

// Natural Earth countries, when the shared data folder is there.
TEST(Generalise, NaturalEarthBordersStayShared) {
  const std::filesystem::path file = std::filesystem::path(ORVIX_SHARED_VECTOR_DATA) / "naturalearth_ru/countries_50m.geojson";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "no " << file;
  GDALAllRegister();
  GDALDatasetUniquePtr data(GDALDataset::Open(file.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
  ASSERT_TRUE(data);
  TLocalHeap in;
  std::vector<TShapeRecord*> shapes;
  for (const auto& feature : *data->GetLayer(0)) {
    const OGRGeometry* g = feature->GetGeometryRef();
    ASSERT_TRUE(!g || AddShapes(*g, in, shapes));
  }
  const TLayers layers{{shapes.begin(), shapes.end()}};
  // Lengths of the edges one shape draws, and of those two or more draw.
  auto lengths = [](const auto& edges) {
    std::pair<double, double> drawn{0, 0};
    for (const auto& [e, users] : edges) {
      const double l = std::hypot(e.first.first - e.second.first, e.first.second - e.second.second);
      (users.size() > 1 ? drawn.second : drawn.first) += l;
    }
    return drawn;
  };
  const auto [alone, shared] = lengths(EdgeUsers(layers));
  ASSERT_GT(shared, 100);
  for (double tolerance : {0.03, 0.1}) {
    SCOPED_TRACE(tolerance);
    TLocalHeap heap;
    const TOutput out = GeneraliseShapes(layers, tolerance, heap);
    // A border simplified twice would leave its two versions unshared.
    const auto [outAlone, outShared] = lengths(EdgeUsers(out));
    EXPECT_LE(outAlone, alone);
    EXPECT_GT(outShared, shared * 0.5);
    EXPECT_LT(VertexCount(out), VertexCount(layers) / 2);
    ExpectValidRings(out);
  }
}

}  // namespace
}  // namespace orvix::tool
