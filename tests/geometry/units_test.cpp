/*
 * Tests unit conversion and the text made from it: first the factors, then the unit suffixes, then
 * both together in formatted lengths and areas. A unit is a small code whose top bit is ignored;
 * an unknown code converts nothing and has an empty suffix. The decimal separator comes from the
 * argument.
 */
#include "geometry/units.h"

#include <gtest/gtest.h>

#include <string>

namespace orvix {
namespace {

TEST(Units, FactorTablesAreReciprocal) {
  // The two tables must change together: a factor edited in one without its inverse in the other
  // fails here.
  for (int unit = 0; unit < kMeasureUnitCount; ++unit)
    EXPECT_NEAR(kMetersPerUnit[unit] * kUnitsPerMeter[unit], 1, 1e-15) << unit;
  EXPECT_DOUBLE_EQ(UnitFactor(muMile, muMeter), 1609);
  EXPECT_DOUBLE_EQ(UnitFactor(muMeter, muKilometer), 0.001);
  // 0x84 without its top bit is 4, the code of the metre, so this equals the line above.
  EXPECT_DOUBLE_EQ(UnitFactor(0x84, muKilometer), 0.001);  // top bit ignored
  EXPECT_DOUBLE_EQ(UnitFactor(muMeter, 0x7F), 1);        // unknown code converts nothing
  EXPECT_DOUBLE_EQ(double(ConvertLength(muKilometer, muMeter, 2.5L)), 2500);
}

TEST(Units, Suffixes) {
  EXPECT_EQ(LengthUnitName(muNone), "");
  EXPECT_EQ(LengthUnitName(muDegree), "°");
  EXPECT_EQ(LengthUnitName(muMeter), " м");
  EXPECT_EQ(LengthUnitName(0x80 | muNauticalMile), " морск.мил.");
  EXPECT_EQ(AreaUnitName(muKilometer), " кв.км");
  EXPECT_EQ(AreaUnitName(muDegree), " кв.гр.");
  EXPECT_EQ(LengthUnitName(11), "");
  EXPECT_EQ(AreaUnitName(200), "");
}

TEST(Units, FormatLengthAndArea) {
  struct Case {
    bool area;
    uint8_t from, to;
    long double value;
    const char* separator;
    std::string expected;
  };
  // Areas apply the length factor twice: 2500000 * 0.001 * 0.001 = 2.50, and one square mile is
  // 1609 * 1609 = 2588881 square metres. Rounding to eight significant digits comes before padding
  // to two decimals, so 1234567.891 becomes 1234567.9 and then "1234567.90".
  const Case cases[] = {
      {false, muMeter, muKilometer, 1234.5L, ",", "1,23 км"},
      {true, muMeter, muKilometer, 2500000.0L, ",", "2,50 кв.км"},
      {false, muMeter, muMeter, 0.004L, ".", "0.00 м"},
      {false, muNone, muNone, 3.14159L, ".", "3.14"},
      {false, 0x84, 0x85, 1234.5L, ".", "1.23 км"},
      {true, muMile, muMeter, 1.0L, ".", "2588881.00 кв.м"},
      {false, muMeter, muDegree, 111111.11111111111L, ".", "1.00°"},
      {false, muMeter, muMeter, -12.345L, ".", "-12.35 м"},
      {false, muMeter, muMeter, -0.001L, ".", "0.00 м"},  // no "-0.00"
      {false, muMeter, muMeter, 12345678.9L, ".", "12345679.00 м"},  // eight significant digits
      {false, muMeter, muMeter, 1234567.891L, ".", "1234567.90 м"},
      {false, muMeter, muMeter, 99999999.4L, ".", "99999999.00 м"},
      {false, muMeter, muMeter, 1e9L, ".", "1E+09 м"},  // ten integer digits
      {false, muMeter, muMeter, 1234567890.0L, ",", "1,2345679E+09 м"},
      {false, muMeter, muMeter, 99999999.7L, ".", "1E+08 м"},  // rounds to nine digits
  };
  for (const Case& c : cases) {
    const std::string text = c.area ? FormatArea(c.from, c.to, c.value, c.separator)
                                    : FormatLength(c.from, c.to, c.value, c.separator);
    EXPECT_EQ(text, c.expected) << double(c.value);
  }
}

}  // namespace
}  // namespace orvix
