#pragma once
// Finding resources appended to an executable file. On Linux a resource is
// the payload, then a trailer: the name's bytes, the name's length (uint32),
// the payload's size (uint64) and an 8-byte magic. Several may follow one
// another. Standard C++ and platform.h only, so that the static launcher of
// the portable viewer can find its bundle with it too.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvix {

inline constexpr std::array<char, 8> kResourceTrailerMagic = {'O', 'R', 'V', 'X', 'R', 'S', 'R', 'C'};
inline constexpr uint32_t kMaxResourceNameLength = 255;

// Where an appended resource's payload lies in its file.
struct TResourceLocation {
  uint64_t Offset = 0;
  uint64_t Size = 0;
};

// The last resource of that name appended to `file`; none when the file has
// no (valid) trailer of that name or cannot be read.
std::optional<TResourceLocation> FindAppendedResource(const std::string& file, std::string_view name);

}  // namespace orvix
