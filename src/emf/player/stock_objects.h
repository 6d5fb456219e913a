#pragma once
// GDI's stock objects, in one place.

#include "emf/emf_display_list.h"

#include <cstdint>

namespace orvix::emf {

// Stock pen, brush or font by its stock index (without the high bit); an
// index of the wrong kind gives the DC default of that kind.
const TEmfPen& StockPen(std::uint32_t index);
const TEmfBrush& StockBrush(std::uint32_t index);
const TEmfFont& StockFont(std::uint32_t index);

}  // namespace orvix::emf
