// Label placement on crowded maps: what it places never overlaps another
// label or any marker, a point's label is nearest its own marker, an area's
// label lies inside it, and what one scale placed stays where it was at the next.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <deque>
#include <functional>
#include <random>

#include "document/map_viewer_layer.h"
#include "document/shape_measures.h"
#include "geometry/flat_rect.h"
#include "tools/orvix/label_anchors.h"
#include "tools/orvix/label_metrics.h"
#include "tools/orvix/label_placement.h"

namespace orvix::tool {
namespace {

// Layers of features with their looks, kept alive together.
struct TFixture {
  // Shown through SCOPED_TRACE, so that a failed assertion tells which map it came from.
  std::string Name;
  TMapViewerLayer Shapes;  // owns the shapes
  std::deque<TLayerContent> Contents;  // a deque: layers added keep the others in place
  // Runs parallel to Contents: the look at an index belongs to the content at the same index. It
  // is a deque for the same reason, since Layers() hands out pointers to the elements of both.
  std::deque<TLayerLook> Looks;
  // Sides in the order left, top, right, bottom with y growing upwards, so the map is 100 by 100
  // units.
  TFlatRect Extent{0, 100, 100, 0};

  // Adds a content and its look together, which keeps the two deques in step. Right after the call
  // Looks.back() is the look of the returned layer, and tests change it there; once another layer
  // is added it no longer is.
  TLayerContent& Layer(double markerSize = 6, double fontSize = 11) {
    Contents.emplace_back();
    TLayerLook& look = Looks.emplace_back();
    look.Labels = true;
    look.Styles[0].MarkerSize = markerSize;
    look.Styles[0].FontSize = fontSize;
    look.Styles[0].Halo = emf::TEmfColor{255, 255, 255};
    return Contents.back();
  }
  void Point(TLayerContent& c, double x, double y, std::string text) {
    TPointShape* p = NewPointShape(&Shapes.Heap());
    p->X = x, p->Y = y;
    Add(c, p, std::move(text));
  }
  // Takes the points as they are: an area's ring has to be closed by the caller, by repeating its
  // first point at the end.
  void Poly(TLayerContent& c, bool area, std::vector<TFlatPoint> points, std::string text) {
    TPolyShape* s = area ? NewPolygonShape(&Shapes.Heap(), int32_t(points.size()), 1)
                         : NewPolyLineShape(&Shapes.Heap(), int32_t(points.size()), 1);
    std::copy(points.begin(), points.end(), s->Points);
    // The bounds are a field of their own, so they have to be set from the same points that were
    // copied in.
    s->Bounds = PointsBounds(points);
    Add(c, s, std::move(text));
  }
  void Add(TLayerContent& c, TShapeRecord* shape, std::string text) {
    // The label goes in before its feature, while Features.size() is still the index that feature
    // will get. The priority is minus that index (0, -1, -2 and so on), so earlier features rank
    // higher. The cast to int comes before the minus because negating an unsigned size would wrap
    // round. An empty text leaves a feature with a marker and no label.
    if (!text.empty()) c.Labels.push_back({c.Features.size(), double(-int(c.Features.size())), std::move(text)});
    c.Features.push_back({shape, 0});
  }
  std::vector<TLabelLayer> Layers() const {
    std::vector<TLabelLayer> layers;
    for (size_t i = 0; i < Contents.size(); ++i) layers.push_back({&Contents[i], &Looks[i]});
    return layers;
  }
};

// A label's box in flat units, from its baseline origin: the bounds of the
// text's box turned by its angle.
TFlatRect BoxOf(const TPlacedLabel& l, TLayerStyle style, double pixel) {
  // The style is a copy, so the label's own font size can replace the layer's here without
  // touching the look.
  style.FontSize = l.FontSize;
  const TTextExtent m = MeasureLabel(l.Text, style, style.FontSize);
  const double a = l.Angle * std::numbers::pi / 180;
  // Starts inside out, so that the first corner sets all four sides.
  TFlatRect r{INFINITY, -INFINITY, -INFINITY, INFINITY};
  for (const double x : {0.0, m.Width})
    for (const double y : {-m.Descent, m.Ascent}) {
      // The corner is turned in pixels about the baseline origin and only then scaled to flat
      // units. With an angle of 90 and a pixel of 0.1, the corner (40, 0) lands 4 units straight
      // above the origin.
      const double tx = l.Origin.X + (x * std::cos(a) - y * std::sin(a)) * pixel;
      const double ty = l.Origin.Y + (x * std::sin(a) + y * std::cos(a)) * pixel;
      r.Left = std::min(r.Left, tx), r.Right = std::max(r.Right, tx);
      r.Bottom = std::min(r.Bottom, ty), r.Top = std::max(r.Top, ty);
    }
  return r;
}

// The comparisons are strict, so boxes that only share an edge do not overlap: one ending at x = 5
// and one starting there pass.
bool Overlap(const TFlatRect& a, const TFlatRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Bottom < b.Top && b.Bottom < a.Top;
}

// Zero for a point in the box or on its edge. Otherwise each axis gives its gap to the nearer
// side: a point 3 left of the box and 4 below it is 5 away.
double Distance(const TFlatPoint& p, const TFlatRect& r) {
  return std::hypot(std::max({r.Left - p.X, 0.0, p.X - r.Right}), std::max({r.Bottom - p.Y, 0.0, p.Y - r.Top}));
}

std::vector<TFixture> CrowdedFixtures() {
  // Sized once, so the references to elements taken below stay valid.
  std::vector<TFixture> fixtures(6);
  {
    TFixture& f = fixtures[0];
    f.Name = "a dense grid of towns";
    TLayerContent& towns = f.Layer();
    // Twenty columns and rows from 5 to 90.5. The step of 4.5 units is 22.5 pixels at the coarsest
    // scale tested (0.2) and 450 at the finest (0.01).
    for (int i = 0; i < 400; ++i) f.Point(towns, 5 + (i % 20) * 4.5, 5 + (i / 20) * 4.5, "Посёлок " + std::to_string(i));
  }
  {
    TFixture& f = fixtures[1];
    f.Name = "random towns of two layers, big and small markers, and unnamed markers";
    // A fixed seed, so each run of a build tests the same map.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(1, 99);
    TLayerContent& cities = f.Layer(14, 13);
    for (int i = 0; i < 150; ++i) f.Point(cities, at(random), at(random), "Город " + std::to_string(i));
    TLayerContent& villages = f.Layer(4, 9);
    // Every third village, 200 of the 600, has no name: its marker is still an obstacle for the
    // labels of others.
    for (int i = 0; i < 600; ++i) f.Point(villages, at(random), at(random), i % 3 ? "Деревня " + std::to_string(i) : "");
  }
  {
    TFixture& f = fixtures[2];
    f.Name = "areas with towns inside and rivers across";
    TLayerContent& towns = f.Layer();
    TLayerContent& rivers = f.Layer(6, 9);
    TLayerContent& areas = f.Layer(6, 12);
    for (int i = 0; i < 16; ++i) {
      // Squares of 20 units at a step of 23 leave gaps of 3 between neighbours; the sixth (i = 5)
      // starts at (28, 28).
      const double x = 5 + (i % 4) * 23, y = 5 + (i / 4) * 23;
      f.Poly(areas, true, {{x, y}, {x, y + 20}, {x + 20, y + 20}, {x + 20, y}, {x, y}}, "Область " + std::to_string(i));
      f.Point(towns, x + 10, y + 10, "Центр " + std::to_string(i));
      f.Point(towns, x + 4, y + 15, "Село " + std::to_string(i));
    }
    for (int i = 0; i < 6; ++i)
      f.Poly(rivers, false, {{2, 3.0 + i * 17}, {50, 10.0 + i * 16}, {98, 4.0 + i * 17}}, "Река " + std::to_string(i));
  }
  {
    TFixture& f = fixtures[3];
    f.Name = "towns on top of one another";
    TLayerContent& towns = f.Layer();
    // All fifty lie within 0.06 by 0.07 units, while a marker of 6 pixels at 0.1 units a pixel has
    // a radius of 0.3, so all the markers overlap.
    for (int i = 0; i < 50; ++i) f.Point(towns, 50 + (i % 7) * 0.01, 50 + (i / 7) * 0.01, "Дом " + std::to_string(i));
  }
  {
    TFixture& f = fixtures[4];
    f.Name = "turned labels of their own sizes";
    std::mt19937 random(11);
    std::uniform_real_distribution<double> at(1, 99), angle(-180, 180), size(6, 20);
    TLayerContent& names = f.Layer();
    for (int i = 0; i < 300; ++i) {
      f.Point(names, at(random), at(random), "Урочище " + std::to_string(i));
      // Labels.back() is the label Point() has just added, which holds because the text is not
      // empty.
      names.Labels.back().Angle = angle(random);
      names.Labels.back().Size = size(random);
    }
  }
  {
    TFixture& f = fixtures[5];
    f.Name = "random towns whose markers show only with their labels, among cities";
    std::mt19937 random(5);
    std::uniform_real_distribution<double> at(1, 99);
    TLayerContent& cities = f.Layer(8, 11);
    for (int i = 0; i < 60; ++i) f.Point(cities, at(random), at(random), "Город " + std::to_string(i));
    TLayerContent& towns = f.Layer(4, 9);
    f.Looks.back().UnlabelledMarkers = false;
    for (int i = 0; i < 600; ++i) f.Point(towns, at(random), at(random), "Посёлок " + std::to_string(i));
  }
  return fixtures;
}

// Whether the feature's marker is drawn with the plan: always, or where its
// layer's markers show only with their labels, with its label.
bool Drawn(const TFixture& f, const TLabelPlan& plan, size_t layer, size_t feature) {
  if (f.Looks[layer].UnlabelledMarkers) return true;
  return std::any_of(plan.Layers[layer].begin(), plan.Layers[layer].end(),
                     [&](const TPlacedLabel& l) { return l.Feature == feature; });
}

TEST(LabelPlacement, CrowdedMapsNeverOverlapALabelWithALabelOrAMarker) {
  for (TFixture& f : CrowdedFixtures()) {
    SCOPED_TRACE(f.Name);
    // One placer serves all the scales, from coarse to fine, so the rules are also checked for
    // plans that follow earlier ones.
    TLabelPlacer placer(f.Layers(), f.Extent);
    const double markerPixel = 0.1;  // the markers' picture: the map 1000 pixels across
    for (const double pixel : {0.2, 0.1, 0.04, 0.01}) {
      SCOPED_TRACE(pixel);
      const TLabelPlan plan = placer.Place(pixel, markerPixel);
      std::vector<TFlatRect> boxes;
      for (size_t i = 0; i < plan.Layers.size(); ++i)
        for (const TPlacedLabel& l : plan.Layers[i]) boxes.push_back(BoxOf(l, f.Looks[i].Styles[0], pixel));
      // An empty plan would pass every check below.
      EXPECT_FALSE(boxes.empty());
      for (size_t a = 0; a < boxes.size(); ++a)
        for (size_t b = a + 1; b < boxes.size(); ++b) ASSERT_FALSE(Overlap(boxes[a], boxes[b])) << a << " " << b;
      for (size_t i = 0; i < f.Contents.size(); ++i)
        for (size_t k = 0; k < f.Contents[i].Features.size(); ++k) {
          const TDrawnFeature& feature = f.Contents[i].Features[k];
          if (feature.Shape->Kind() != skPoint || !Drawn(f, plan, i, k)) continue;
          const auto* p = static_cast<const TPointShape*>(feature.Shape);
          // Does not depend on the label scale: a marker of 14 pixels keeps a radius of 0.7 units
          // at each of the four.
          const double radius = f.Looks[i].Styles[0].MarkerSize / 2 * markerPixel;
          // The boxes include the point's own label, which must clear its marker too.
          for (const TFlatRect& box : boxes) ASSERT_GE(Distance({p->X, p->Y}, box), radius);
        }
      // Each point's label is nearer its own marker than any other.
      for (size_t i = 0; i < plan.Layers.size(); ++i)
        for (const TPlacedLabel& l : plan.Layers[i]) {
          const TShapeRecord* own = f.Contents[i].Features[l.Feature].Shape;
          if (own->Kind() != skPoint) continue;
          const TFlatRect box = BoxOf(l, f.Looks[i].Styles[0], pixel);
          const auto* p = static_cast<const TPointShape*>(own);
          const double mine = Distance({p->X, p->Y}, box);
          for (size_t j = 0; j < f.Contents.size(); ++j)
            for (size_t k = 0; k < f.Contents[j].Features.size(); ++k)
              if (const TDrawnFeature& other = f.Contents[j].Features[k];
                  other.Shape != own && other.Shape->Kind() == skPoint && Drawn(f, plan, j, k)) {
                const auto* q = static_cast<const TPointShape*>(other.Shape);
                // An equal distance passes, and the small allowance absorbs rounding.
                ASSERT_GE(Distance({q->X, q->Y}, box), mine - 1e-9);
              }
        }
    }
  }
}

// Where a label lies around its point: left, on or right of it; below, level or above.
std::pair<int, int> Side(const TFlatRect& box, const TFlatPoint& p) {
  // Zero on an axis means that the box spans the point there: a box from 51 to 55 across and 49 to
  // 51 up gives {1, 0} for the point (50, 50), directly to the right.
  return {box.Left > p.X ? 1 : box.Right < p.X ? -1 : 0, box.Bottom > p.Y ? 1 : box.Top < p.Y ? -1 : 0};
}

TEST(LabelPlacement, WhatOneScalePlacedStaysWhereItWasAtTheNext) {
  for (TFixture& f : CrowdedFixtures()) {
    SCOPED_TRACE(f.Name);
    TLabelPlacer placer(f.Layers(), f.Extent);
    // The scale that `before` was placed at. The two change together, because BoxOf needs the
    // pixel size of the label's own plan.
    double was = 0.2;
    TLabelPlan before = placer.Place(was, 0.1);
    for (const double pixel : {0.1, 0.05, 0.025}) {
      SCOPED_TRACE(pixel);
      const TLabelPlan after = placer.Place(pixel, 0.1);
      size_t points = 0, sameSide = 0, countBefore = 0, countAfter = 0;
      for (size_t i = 0; i < before.Layers.size(); ++i) {
        countBefore += before.Layers[i].size(), countAfter += after.Layers[i].size();
        const TLayerStyle& style = f.Looks[i].Styles[0];
        for (const TPlacedLabel& l : before.Layers[i]) {
          const auto same = std::find_if(after.Layers[i].begin(), after.Layers[i].end(),
                                         [&](const TPlacedLabel& a) { return a.Feature == l.Feature; });
          // Has to be fatal: `same` is dereferenced below.
          ASSERT_NE(same, after.Layers[i].end()) << "dropped at the larger scale";
          const TShapeRecord* shape = f.Contents[i].Features[l.Feature].Shape;
          if (shape->Kind() != skPoint) continue;
          const TFlatPoint p = ShapeBoundsCenter(shape);
          ++points;
          sameSide += Side(BoxOf(l, style, was), p) == Side(BoxOf(*same, style, pixel), p);
        }
      }
      EXPECT_GE(countAfter, countBefore);
      // Nine tenths in whole numbers: 45 of 50 passes, 44 does not. A map without labelled points
      // passes as 0 >= 0.
      EXPECT_GE(sameSide * 10, points * 9) << sameSide << " of " << points;
      before = after, was = pixel;
    }
  }
}

// A town whose marker shows only with its label stands back where its
// marker would land on a label placed before; shown always, its marker
// pushes that label to another side.
TEST(LabelPlacement, AMarkerShownWithItsLabelOnlyIsNoObstacleUntilPlaced) {
  for (const bool unlabelled : {false, true}) {
    SCOPED_TRACE(unlabelled);
    TFixture f;
    TLayerContent& cities = f.Layer();
    f.Point(cities, 50, 50, "Столица");
    TLayerContent& towns = f.Layer(4, 9);
    f.Looks.back().UnlabelledMarkers = unlabelled;
    f.Point(towns, 52.5, 50, "Посёлок");  // 25 pixels right: under the city's label there
    // A new placer for each case, so nothing placed in the first can hold a label in the second.
    const TLabelPlan plan = TLabelPlacer(f.Layers(), f.Extent).Place(0.1, 0.1);
    ASSERT_EQ(plan.Layers[0].size(), 1u);
    const std::pair<int, int> right{1, 0};
    // With the town's marker hidden until labelled, the city's label goes right and the town's
    // layer stays empty; with it always shown, the city's label goes elsewhere and the town is
    // labelled as well.
    EXPECT_EQ(Side(BoxOf(plan.Layers[0][0], f.Looks[0].Styles[0], 0.1), {50, 50}) == right, !unlabelled);
    EXPECT_EQ(plan.Layers[1].empty(), !unlabelled);
  }
}

TEST(LabelPlacement, ALabelTakesItsSizeFromTheDataWhereItHasOne) {
  TFixture f;
  TLayerContent& towns = f.Layer();
  f.Point(towns, 20, 50, "Город");
  f.Point(towns, 60, 50, "Город");
  towns.Labels[1].Size = 22;  // twice the style's 11 pixels
  const TLabelPlan plan = TLabelPlacer(f.Layers(), f.Extent).Place(0.1, 0.1);
  ASSERT_EQ(plan.Layers[0].size(), 2u);
  const auto width = [](const TPlacedLabel& l) { return l.Width; };
  // The labels are told apart by feature, so the test does not depend on their order in the plan.
  const TPlacedLabel& plain = plan.Layers[0][0].Feature == 0 ? plan.Layers[0][0] : plan.Layers[0][1];
  const TPlacedLabel& sized = plan.Layers[0][0].Feature == 1 ? plan.Layers[0][0] : plan.Layers[0][1];
  EXPECT_EQ(plain.FontSize, 11);
  EXPECT_EQ(sized.FontSize, 22);
  EXPECT_NEAR(width(sized), 2 * width(plain), 0.5);
}

TEST(LabelPlacement, AnAreaIsLabelledInsideItsDeepestPart) {
  // A "U": its bounds' middle lies outside it, between the arms; a small
  // island beside it is not where the label goes.
  TFixture f;
  TLayerContent& areas = f.Layer();
  // Arms from 10 to 30 and from 70 to 90 across, joined by a base from 10 to 30 up. The middle of
  // the bounds, (50, 50), falls in the opening.
  f.Poly(areas, true, {{10, 10}, {10, 90}, {30, 90}, {30, 30}, {70, 30}, {70, 90}, {90, 90}, {90, 10}, {10, 10}}, "Подкова");
  const TPolyShape& u = static_cast<const TPolyShape&>(*areas.Features[0].Shape);
  const TAreaPole pole = AreaPole(u, f.Extent);
  EXPECT_TRUE(PointInArea(u, pole.Point));
  // A circle in an arm has a radius of 10. In a bottom corner it can grow until it meets the inner
  // corner, to about 11.7.
  EXPECT_GT(pole.Radius, 9.5);  // an arm is 20 wide, the corners where they meet the base a little more
  for (const double pixel : {0.05, 0.02}) {
    const TLabelPlan plan = TLabelPlacer(f.Layers(), f.Extent).Place(pixel, 0.1);
    ASSERT_EQ(plan.Layers[0].size(), 1u);
    // The whole box has to fit, not just the label's origin.
    EXPECT_TRUE(RectInsideArea(u, BoxOf(plan.Layers[0][0], f.Looks[0].Styles[0], pixel)));
  }
  // Cut by the map's edge, the area is labelled in what the map shows of it.
  const TAreaPole cut = AreaPole(u, TFlatRect{50, 100, 100, 0});
  // The base left in view also holds a circle of radius 10, so the radius alone would not tell it
  // from the right arm and its corner; the position does.
  EXPECT_GT(cut.Point.X, 70);
  EXPECT_GT(cut.Radius, 9.5);
}

}  // namespace
}  // namespace orvix::tool
