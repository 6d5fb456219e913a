#pragma once
// Colour values of the packed map: 0x00BBGGRR, or a reference to a system
// colour (top byte 0xFF, low byte the colour's number), resolved here from
// the desktop's palette.

#include <cstdint>

#include <QColor>

namespace orvix {

QColor ColorFromMapValue(uint32_t value);

}  // namespace orvix
