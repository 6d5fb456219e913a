// The map's coordinate system travels as text beside the map; the viewer
// hands its pipeline to PROJ, so a damaged or foreign record is refused
// whole rather than half taken.

#include <gtest/gtest.h>

#include <string>

#include "document/map_crs_record.h"

namespace orvix {
namespace {

// Takes projected metres back to longitude and latitude: the inverse Lambert step yields radians,
// and the second step turns them into degrees.
const std::string kLambert =
    "+proj=pipeline +step +inv +proj=lcc +lat_0=52 +lon_0=10 +lat_1=35 +lat_2=65 +x_0=4000000 +y_0=2800000 "
    "+ellps=GRS80 +step +proj=unitconvert +xy_in=rad +xy_out=deg";

TEST(MapCrsRecordTest, TheTextReadsBack) {
  TMapCrs crs;
  crs.Name = "ETRS89-extended / LCC Europe";
  crs.Epsg = 3034;
  crs.Wkt = "PROJCRS[\"ETRS89-extended / LCC Europe\",ID[\"EPSG\",3034]]";
  crs.Pipeline = kLambert;
  crs.SemiMajorAxis = 6378137;
  crs.InverseFlattening = 298.257222101;
  const std::optional<TMapCrs> read = ParseMapCrs(FormatMapCrs(crs));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Name, crs.Name);
  EXPECT_EQ(read->Epsg, 3034);
  EXPECT_EQ(read->Wkt, crs.Wkt);
  EXPECT_EQ(read->Pipeline, kLambert);
  EXPECT_EQ(read->SemiMajorAxis, 6378137);
  // Compared exactly, so the text form has to carry enough digits to give back the same double.
  EXPECT_EQ(read->InverseFlattening, 298.257222101);
}

// A record needs one pipeline line and one ellipsoid line; an unknown key is passed over, but a
// line without a key refuses the whole record. The second ellipsoid number is the inverse
// flattening: 0 stands for a sphere, while 1 would shrink the polar axis to nothing and is
// refused. The overlong pipeline exceeds the limit by the six bytes of "+proj=".
TEST(MapCrsRecordTest, DamagedOrForeignRecordsAreRefusedWithTheirReason) {
  const std::string ellipsoid = "ellipsoid=6378137 298.257222101\n";
  const std::string pipeline = "pipeline=" + kLambert + "\n";
  const struct {
    std::string Text;
    bool Taken;
  } cases[] = {
      {pipeline + ellipsoid, true},
      {pipeline + ellipsoid + "later=key of a newer version\n", true},
      {"pipeline=+proj=noop\r\nellipsoid=6371000 0\r\n", true},  // a sphere, CR LF lines
      {ellipsoid, false},
      {pipeline, false},
      {pipeline + pipeline + ellipsoid, false},
      {pipeline + ellipsoid + "no key here\n", false},
      {pipeline + "ellipsoid=6378137\n", false},
      {pipeline + "ellipsoid=6378137 1\n", false},
      {pipeline + "ellipsoid=1e300 298\n", false},
      {pipeline + "ellipsoid=nan 298\n", false},
      {pipeline + ellipsoid + "epsg=-5\n", false},
      {pipeline + ellipsoid + "epsg=3034x\n", false},
      {pipeline + ellipsoid + "name=bad\x1b[2J\n", false},
      {pipeline + ellipsoid + "wkt=\xff\xfe\n", false},
      {"pipeline=+proj=hgridshift +grids=@null\n" + ellipsoid, false},
      {"pipeline=+init=epsg:3034\n" + ellipsoid, false},
      {"pipeline=cat /etc/passwd\n" + ellipsoid, false},
      {"pipeline=+proj=" + std::string(kMaxMapCrsPipelineBytes, 'x') + "\n" + ellipsoid, false},
  };
  for (const auto& c : cases) {
    // Cut short because one case holds a pipeline longer than the permitted maximum.
    SCOPED_TRACE(c.Text.substr(0, 80));
    std::string problem;
    EXPECT_EQ(ParseMapCrs(c.Text, &problem).has_value(), c.Taken);
    // A reason is given exactly when the record is refused, so a caller may not find a problem
    // beside a taken record.
    EXPECT_EQ(problem.empty(), c.Taken);
  }
}

}  // namespace
}  // namespace orvix
