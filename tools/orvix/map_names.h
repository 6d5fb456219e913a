#pragma once
// Names the manifest and `orvix info` use for units, colours and shape kinds.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvix::tool {

// "none", "degree", ... "nauticalMile" for the unit codes 0..10 (low 7 bits).
std::string UnitName(uint8_t unit);
// A unit by name (case-insensitive, an "mu" prefix allowed) or decimal code.
std::optional<uint8_t> UnitByName(std::string_view name);

// "#RRGGBB" for 0x00BBGGRR, "system:N" for a system colour reference
// 0xFF0000NN, "0xAARRGGBB"-style hex of the raw value otherwise.
std::string ColorName(uint32_t color);
std::optional<uint32_t> ColorByName(std::string_view name);

// The Shapefile name of a kind number ("Point", "PolyLineZ", ...).
std::string ShapeKindName(uint8_t kind);

}  // namespace orvix::tool
