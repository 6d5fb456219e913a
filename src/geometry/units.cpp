#include "geometry/units.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "geometry/texts.h"

namespace orvix {

// The one table of units for the viewer and the tool. The mile is 1609 m, the
// nautical mile 1853 m and a degree 10,000,000 / 90 m, not the exact lengths,
// because the packed maps have always been measured with them: a measure or
// a 1:N scale shown for a map must read as it always has. The second table
// holds the reciprocals as stored doubles.
const double kMetersPerUnit[kMeasureUnitCount] = {
    1, 111111.11111111111, 0.001, 0.01, 1, 1000, 0.0254, 0.3048, 0.9144, 1609, 1853,
};
const double kUnitsPerMeter[kMeasureUnitCount] = {
    1,
    0.000009,
    1000,
    100,
    1,
    0.001,
    39.37007874015748,
    3.2808398950131235,
    1.0936132983377078,
    0.0006215040397762585,
    0.0005396654074473826,
};

namespace {

int UnitIndex(uint8_t unit) { return unit & 0x7F; }
bool KnownUnit(uint8_t unit) { return UnitIndex(unit) < kMeasureUnitCount; }

std::string Suffix(const char* const (&names)[kMeasureUnitCount], uint8_t unit) {
  return KnownUnit(unit) ? names[UnitIndex(unit)] : "";
}

void ReplacePoint(std::string& text, std::string_view separator) {
  const size_t point = text.find('.');
  if (point != std::string::npos) text.replace(point, 1, separator);
}

// `digits` is "d.ddddddd" of a value of eight significant digits.
std::string Scientific(std::string digits, int exponent, std::string_view separator) {
  while (digits.back() == '0') digits.pop_back();
  // The zeros are gone by now, so "1.2000000" has become "1.2", while "1.0000000" has become "1."
  // and loses its point here.
  if (digits.back() == '.') digits.pop_back();
  ReplacePoint(digits, separator);
  char tail[16];
  std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return digits + tail;
}

}  // namespace

double UnitFactor(uint8_t fromUnit, uint8_t toUnit) {
  const double from = KnownUnit(fromUnit) ? kMetersPerUnit[UnitIndex(fromUnit)] : 1;
  const double to = KnownUnit(toUnit) ? kUnitsPerMeter[UnitIndex(toUnit)] : 1;
  return from * to;
}

long double ConvertLength(uint8_t fromUnit, uint8_t toUnit, long double value) {
  return value * UnitFactor(fromUnit, toUnit);
}

std::string LengthUnitName(uint8_t unit) { return Suffix(geometry_texts::kLengthUnitNames, unit); }
std::string AreaUnitName(uint8_t unit) { return Suffix(geometry_texts::kAreaUnitNames, unit); }

std::string FormatMeasureNumber(long double value, std::string_view decimalSeparator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  constexpr int kPrecision = 8;
  constexpr int kDecimals = 2;
  const long double magnitude = std::fabs(value);
  // Rounding to eight significant digits first tells how many integer
  // digits the shown number has.
  char rounded[64];
  // The exponent must come from the rounded text: 99999999.6 has eight integer digits but prints
  // as 1.0000000e+08, so it takes the scientific branch and shows as 1E+08.
  std::snprintf(rounded, sizeof rounded, "%.*Le", kPrecision - 1, magnitude);
  const char* mark = std::strchr(rounded, 'e');
  const int exponent = std::atoi(mark + 1);
  std::string text;
  if (exponent >= kPrecision) {
    text = Scientific(std::string(rounded, size_t(mark - rounded)), exponent, decimalSeparator);
  } else {
    // Decimals shrink as the integer part grows, to stay within eight significant digits:
    // 1234567.891 has exponent 6 and gets one decimal. The exponent is at most 7 here, so the
    // count never goes below 0.
    const int decimals = std::min(kDecimals, kPrecision - 1 - exponent);
    char fixed[64];
    std::snprintf(fixed, sizeof fixed, "%.*Lf", decimals, magnitude);
    text = fixed;
    if (decimals == 0) text += '.';
    // Zeros fill the places that were not computed, so 1234567.9 becomes 1234567.90 and 12345678.
    // becomes 12345678.00.
    text.append(size_t(kDecimals - decimals), '0');
    ReplacePoint(text, decimalSeparator);
  }
  // A negative value that rounds to zero is shown without a sign.
  const bool zero = text.find_first_of("123456789") == std::string::npos;
  if (value < 0 && !zero) text.insert(text.begin(), '-');
  return text;
}

std::string FormatLength(uint8_t fromUnit, uint8_t toUnit, long double value,
                         std::string_view decimalSeparator) {
  return FormatMeasureNumber(ConvertLength(fromUnit, toUnit, value), decimalSeparator) +
         LengthUnitName(toUnit);
}

std::string FormatArea(uint8_t fromUnit, uint8_t toUnit, long double value,
                       std::string_view decimalSeparator) {
  const long double factor = UnitFactor(fromUnit, toUnit);
  // Multiplying twice squares the factor: 2 square kilometres become 2 * 1000 * 1000 = 2000000
  // square metres.
  return FormatMeasureNumber(value * factor * factor, decimalSeparator) + AreaUnitName(toUnit);
}

}  // namespace orvix
