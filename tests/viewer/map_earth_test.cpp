// Places and measures on the Earth: the map's own pipeline and the
// ellipsoid's geodesics, on the demo's projection and on a map in degrees.

#include "viewer/map_earth.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "container/measure_values.h"
#include "geometry/directions.h"
#include "earth_test_crs.h"
#include "geometry/units.h"

namespace orvix {
namespace {

struct TCity {
  const char* Name;
  TGeoPoint At;
};
constexpr TCity kParis{"Paris", {2.3522, 48.8566}}, kMoscow{"Moscow", {37.6173, 55.7558}},
    kKyiv{"Kyiv", {30.5234, 50.4501}}, kBrussels{"Brussels", {4.3517, 50.8503}},
    kReykjavik{"Reykjavik", {-21.9426, 64.1466}}, kBaku{"Baku", {49.8671, 40.4093}};

// Geodesic lengths (metres) and initial bearings (degrees) between the
// cities on GRS 80, as GeographicLib gives them.
const struct {
  TCity From, To;
  double Metres, Bearing;
} kPairs[] = {
    {kParis, kMoscow, 2493654.842, 58.6953},
    {kMoscow, kKyiv, 757091.183, 360 - 138.2908},
    {kParis, kBrussels, 264267.919, 32.2002},
    {kReykjavik, kBaku, 5195259.181, 84.5142},
};

// PROJ finds no database or grid here: the map's pipeline must not need one.
class EarthTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(FNoData.isValid());
    for (const char* name : {"PROJ_DATA", "PROJ_LIB"}) {
      if (const char* old = std::getenv(name)) FSaved.emplace_back(name, old);
      setenv(name, FNoData.path().toUtf8().constData(), 1);
    }
  }
  void TearDown() override {
    unsetenv("PROJ_DATA");
    unsetenv("PROJ_LIB");
    for (const auto& [name, value] : FSaved) setenv(name.c_str(), value.c_str(), 1);
  }
  static std::unique_ptr<TMapEarth> Projected() { return TMapEarth::ForMap(test::LambertEuropeCrs(), muMeter); }
  static std::unique_ptr<TMapEarth> Degrees() { return TMapEarth::ForMap(std::nullopt, muDegree); }
  // The city where the map has it.
  static TFlatPoint OnMap(const TMapEarth& Earth, const TGeoPoint& G) {
    const std::optional<TFlatPoint> p = Earth.FromGeographic(G);
    EXPECT_TRUE(p);
    return p.value_or(TFlatPoint{});
  }

  QTemporaryDir FNoData;
  std::vector<std::pair<std::string, std::string>> FSaved;
};

TEST_F(EarthTest, CityPairsMeasureAsTheGeodesicsOnBothMaps) {
  for (const auto& earth : {Projected(), Degrees()}) {
    ASSERT_TRUE(earth);
    for (const auto& pair : kPairs) {
      SCOPED_TRACE(std::string(pair.From.Name) + "-" + pair.To.Name + (earth->Projected() ? " projected" : " degrees"));
      const TFlatPoint ends[] = {OnMap(*earth, pair.From.At), OnMap(*earth, pair.To.At)};
      const std::optional<TEarthMeasure> m = earth->MeasurePolyline(ends);
      ASSERT_TRUE(m);
      EXPECT_NEAR(m->Length, pair.Metres, pair.Metres * 1e-3);
      EXPECT_NEAR(m->LastLength, pair.Metres, pair.Metres * 1e-3);
      EXPECT_NEAR(m->Azimuth * 180 / kPi, pair.Bearing, 0.01);
    }
  }
}

TEST_F(EarthTest, ThePlaneOfTheProjectionIsShortOfTheEllipsoid) {
  // What the measuring modes report in map units: the chord in the plane.
  const std::unique_ptr<TMapEarth> earth = Projected();
  const TFlatPoint paris = OnMap(*earth, kParis.At), moscow = OnMap(*earth, kMoscow.At);
  const TFlatPoint tracked[] = {paris};
  const double plane = MeasureDistance(tracked, moscow).Length;
  EXPECT_NEAR(plane / 1000, 2412, 2);
  const TFlatPoint ends[] = {paris, moscow};
  EXPECT_GT(earth->MeasurePolyline(ends)->Length - plane, 75000);
}

TEST_F(EarthTest, AreasAreThoseOfTheGeodesicPolygon) {
  // Germany's box, 6..15 E and 47.5..55 N: 523 045.89 km² on the ellipsoid.
  const TGeoPoint box[] = {{6, 47.5}, {15, 47.5}, {15, 55}, {6, 55}};
  for (const auto& earth : {Projected(), Degrees()}) {
    SCOPED_TRACE(earth->Projected() ? "projected" : "degrees");
    std::vector<TFlatPoint> ring;
    for (const TGeoPoint& g : box) ring.push_back(OnMap(*earth, g));
    const std::optional<TEarthMeasure> m = earth->MeasurePolygon(ring);
    ASSERT_TRUE(m);
    EXPECT_NEAR(m->Square, 523045891411.0, 523045891411.0 * 1e-3);
    EXPECT_NEAR(m->Perimeter, 2922053.289, 2922053.289 * 1e-3);
    // Drawn the other way round it is the same ring, not the rest of the Earth.
    std::reverse(ring.begin(), ring.end());
    EXPECT_NEAR(earth->MeasurePolygon(ring)->Square, m->Square, 1);
  }
}

TEST_F(EarthTest, ADegreeMapAtSixtyNorthIsMeasuredAsLongitudeAndLatitude) {
  const std::unique_ptr<TMapEarth> earth = Degrees();
  EXPECT_TRUE(earth->Assumed());
  EXPECT_FALSE(earth->Projected());
  const TFlatPoint east[] = {{10, 60}, {11, 60}};
  EXPECT_NEAR(earth->MeasurePolyline(east)->Length, 55799.470, 1);
  const TFlatPoint cell[] = {{10, 60}, {11, 60}, {11, 61}, {10, 61}};
  EXPECT_NEAR(earth->MeasurePolygon(cell)->Square, 6122943163.2, 1e4);
  // The units table alone would take a degree for 111.1 km both ways.
  const TFlatPoint tracked[] = {{10, 60}};
  EXPECT_NEAR(UnitFactor(muDegree, muMeter) * MeasureDistance(tracked, {11, 60}).Length, 111111.1, 0.1);
  EXPECT_NEAR(*earth->GroundMetresPerUnit({10.5, 60}), 55799.470, 5);
}

TEST_F(EarthTest, PlacesGoThereAndBack) {
  const std::unique_ptr<TMapEarth> earth = Projected();
  // The projection's origin: 52 N, 10 E.
  const std::optional<TGeoPoint> origin = earth->ToGeographic({4000000, 2800000});
  ASSERT_TRUE(origin);
  EXPECT_NEAR(origin->Latitude, 52, 1e-9);
  EXPECT_NEAR(origin->Longitude, 10, 1e-9);
  const std::optional<TGeoPoint> moscow = earth->ToGeographic(OnMap(*earth, kMoscow.At));
  EXPECT_NEAR(moscow->Longitude, kMoscow.At.Longitude, 1e-9);
  EXPECT_NEAR(moscow->Latitude, kMoscow.At.Latitude, 1e-9);
  EXPECT_FALSE(earth->ToGeographic({1e300, 0}));
  EXPECT_FALSE(earth->FromGeographic({0, 95}));
  // A conformal conic projection is true along its standard parallels and
  // shrinks between them.
  EXPECT_NEAR(*earth->GroundMetresPerUnit(OnMap(*earth, {10, 35})), 1, 1e-4);
  EXPECT_GT(*earth->GroundMetresPerUnit({4000000, 2800000}), 1.03);
}

TEST(MapEarth, NoSystemAndNoDegreesIsNoEarthAndABrokenPipelineIsNone) {
  EXPECT_FALSE(TMapEarth::ForMap(std::nullopt, muMeter));
  EXPECT_FALSE(TMapEarth::ForMap(std::nullopt, muNone));
  TMapCrs broken = test::LambertEuropeCrs();
  broken.Pipeline = "+proj=nosuchprojection";
  EXPECT_FALSE(TMapEarth::ForMap(broken, muMeter));
}

}  // namespace
}  // namespace orvix
