#pragma once
// What the packed map format can store: counts and byte sizes are 32-bit
// signed integers, strings at most MaxStreamStringLength bytes. The writer
// checks every value against these before it writes it, so that it never
// produces a map that no reader can read back.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvix {

// `count` as the Integer the format stores; EStreamError naming `what`
// (UTF-8) when it does not fit.
int32_t CheckedCount(size_t count, std::string_view what);
// EStreamError naming `what` when `text` is longer than a string may be.
void CheckStringFits(std::string_view text, std::string_view what);

// "Слой N «name»" for messages about a layer (the name shortened).
std::string LayerLabel(int index, std::string_view cp1251Name);

}  // namespace orvix
