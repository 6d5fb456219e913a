#pragma once
// Measurement units: conversion factors between them and the texts with
// which lengths and areas are shown to the user.

#include <cstdint>
#include <string>
#include <string_view>

namespace orvix {

// Unit codes of the packed map; only the low seven bits of a code count.
enum TMeasureUnit : uint8_t {
  muNone = 0,
  muDegree = 1,
  muMillimeter = 2,
  muCentimeter = 3,
  muMeter = 4,
  muKilometer = 5,
  muInch = 6,
  muFoot = 7,
  muYard = 8,
  muMile = 9,
  muNauticalMile = 10,
};
inline constexpr int kMeasureUnitCount = 11;

// Metres per unit, and units per metre (the stored reciprocals), by code.
extern const double kMetersPerUnit[kMeasureUnitCount];
extern const double kUnitsPerMeter[kMeasureUnitCount];

// Factor turning a length in `fromUnit` into `toUnit`. A code outside the
// table counts as a unit of one metre, so no conversion happens through it.
double UnitFactor(uint8_t fromUnit, uint8_t toUnit);
long double ConvertLength(uint8_t fromUnit, uint8_t toUnit, long double value);

// Suffixes (UTF-8); empty for muNone and codes outside the table.
std::string LengthUnitName(uint8_t unit);
std::string AreaUnitName(uint8_t unit);

// The converted length or area (the area with the squared factor) as fixed
// text with two decimals, followed by the unit's suffix. The user interface
// passes the user's decimal separator; the tool keeps the point.
std::string FormatLength(uint8_t fromUnit, uint8_t toUnit, long double value,
                         std::string_view decimalSeparator = ".");
std::string FormatArea(uint8_t fromUnit, uint8_t toUnit, long double value,
                       std::string_view decimalSeparator = ".");

// Fixed text with two decimals and at most eight significant digits; values
// needing more than eight integer digits are written in scientific notation
// (eight significant digits, trailing zeros dropped, "E+09"-style exponent).
std::string FormatMeasureNumber(long double value, std::string_view decimalSeparator = ".");

}  // namespace orvix
