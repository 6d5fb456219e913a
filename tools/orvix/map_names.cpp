/*
 * Turns unit codes, colours and shape kinds into text, and units and colours back into values. A
 * value without a name is written as a number that the matching parser accepts, so every colour
 * and the low seven bits of every unit survive a round trip. The parsers return nullopt for text
 * they cannot take as a whole.
 */
#include "tools/orvix/map_names.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace orvix::tool {
namespace {

// The index is the unit code, so the order must not change.
constexpr std::array<std::string_view, 11> kUnitNames = {
    "none", "degree", "millimeter", "centimeter", "meter", "kilometer",
    "inch", "foot", "yard", "mile", "nauticalMile"};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The whole text must be one number: "12a", a leading space, a plus sign and a value too large for
// T all give nullopt.
template <class T>
std::optional<T> ParseNumber(std::string_view text, int base) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

std::string UnitName(uint8_t unit) {
  // The top bit is ignored: 0x85 becomes code 5, "kilometer".
  const uint8_t code = unit & 0x7F;
  return code < kUnitNames.size() ? std::string(kUnitNames[code]) : std::to_string(code);
}

std::optional<uint8_t> UnitByName(std::string_view name) {
  // "muMeter" gives 4. A prefixed name that matches nothing goes on to the tests below.
  if (name.size() > 2 && SameIgnoringCase(name.substr(0, 2), "mu")) {
    for (size_t i = 0; i < kUnitNames.size(); ++i)
      if (SameIgnoringCase(name.substr(2), kUnitNames[i])) return uint8_t(i);
  }
  for (size_t i = 0; i < kUnitNames.size(); ++i)
    if (SameIgnoringCase(name, kUnitNames[i])) return uint8_t(i);
  if (auto code = ParseNumber<unsigned>(name, 10); code && *code <= 0x7F) return uint8_t(*code);
  return std::nullopt;
}

std::string ColorName(uint32_t color) {
  char text[16];
  // Red sits in the lowest byte, so 0x00FF8000 prints as "#0080FF".
  if ((color >> 24) == 0)
    std::snprintf(text, sizeof text, "#%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  else if ((color & 0xFFFFFF00u) == 0xFF000000u)
    std::snprintf(text, sizeof text, "system:%u", color & 0xFF);
  else
    std::snprintf(text, sizeof text, "0x%08X", color);
  return text;
}

std::optional<uint32_t> ColorByName(std::string_view name) {
  if (name.size() == 7 && name[0] == '#') {
    const auto rgb = ParseNumber<uint32_t>(name.substr(1), 16);
    if (!rgb) return std::nullopt;
    // Swaps the red and blue bytes back: "#0080FF" is read as 0x0080FF and returned as 0x00FF8000.
    return ((*rgb >> 16) & 0xFF) | (*rgb & 0xFF00) | ((*rgb & 0xFF) << 16);
  }
  if (name.starts_with("system:")) {
    const auto index = ParseNumber<uint32_t>(name.substr(7), 10);
    if (!index || *index > 0xFF) return std::nullopt;
    return 0xFF000000u | *index;
  }
  // Exactly eight digits are required, so "0xFF" is refused.
  if (name.starts_with("0x") && name.size() == 10) return ParseNumber<uint32_t>(name.substr(2), 16);
  return std::nullopt;
}

std::string ShapeKindName(uint8_t kind) {
  switch (kind) {
    case 0: return "Null";
    case 1: return "Point";
    case 3: return "PolyLine";
    case 5: return "Polygon";
    case 8: return "MultiPoint";
    case 11: return "PointZ";
    case 13: return "PolyLineZ";
    case 15: return "PolygonZ";
    case 18: return "MultiPointZ";
    case 21: return "PointM";
    case 23: return "PolyLineM";
    case 25: return "PolygonM";
    case 28: return "MultiPointM";
    default: return std::to_string(kind);
  }
}

}  // namespace orvix::tool
