#include "document/appended_resource.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/platform.h"

namespace orvix {
namespace {

constexpr uint64_t kFixedTrailer = 4 + 8 + kResourceTrailerMagic.size();
// Several resources may follow one another; a damaged chain is not followed far.
constexpr int kMaxResources = 64;

bool ReadAt(std::FILE* f, uint64_t offset, void* buffer, size_t count) {
  return SeekFile(f, offset) && std::fread(buffer, 1, count, f) == count;
}

}  // namespace

std::optional<TResourceLocation> FindAppendedResource(const std::string& file, std::string_view name) {
  std::FILE* f = OpenFile(file, "rb");
  if (!f) return std::nullopt;
  std::optional<TResourceLocation> found;
  if (const std::optional<uint64_t> size = SeekFileEnd(f)) {
    uint64_t end = *size;
    for (int i = 0; i < kMaxResources && end >= kFixedTrailer; ++i) {
      uint8_t fixed[kFixedTrailer];
      if (!ReadAt(f, end - kFixedTrailer, fixed, sizeof fixed) ||
          std::memcmp(fixed + 12, kResourceTrailerMagic.data(), kResourceTrailerMagic.size()) != 0)
        break;
      uint32_t nameLength;
      uint64_t size;
      std::memcpy(&nameLength, fixed, 4);
      std::memcpy(&size, fixed + 4, 8);
      const uint64_t trailer = kFixedTrailer + nameLength;
      if (nameLength > kMaxResourceNameLength || trailer > end || size > end - trailer) break;
      std::string stored(nameLength, '\0');
      if (!ReadAt(f, end - trailer, stored.data(), nameLength)) break;
      const uint64_t payload = end - trailer - size;
      if (stored == name) {
        found = TResourceLocation{payload, size};
        break;
      }
      end = payload;
    }
  }
  std::fclose(f);
  return found;
}

}  // namespace orvix
