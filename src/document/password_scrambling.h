#pragma once
// The reversible scrambling of the map password in the packed map format.
// It only keeps the password from being readable at a glance in the file; it
// is not encryption. Reader and writer must use the same constants, which are
// part of the format.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvix {

inline constexpr uint8_t kPasswordScrambleConstant = 0x6D;
inline constexpr std::array<uint8_t, 8> kPasswordScrambleKey = {0x3C, 0x91, 0x5E, 0xD2, 0x07, 0xA8, 0xF4, 0x2B};

// result[i] = ((stored[i] - C) mod 256) xor K[(i + 1) mod 8]
std::string UnscramblePassword(std::string_view stored);
// The inverse: stored[i] = ((plain[i] xor K[(i + 1) mod 8]) + C) mod 256
std::string ScramblePassword(std::string_view plain);

}  // namespace orvix
