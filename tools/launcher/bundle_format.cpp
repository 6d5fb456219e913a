/*
 * Hashes bundle data in steps that can be chained, and vets file paths part by part before they
 * are used.
 */
#include "tools/launcher/bundle_format.h"

namespace orvix::bundle {

uint64_t HashBytes(uint64_t hash, const void* data, uint64_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (uint64_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 0x100000001b3ull;
  }
  return hash;
}

bool IsSafeRelativePath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (part.find('\0') != std::string_view::npos) return false;
    // Steps past the slash. For "a/" start becomes 2, equal to the size, so one more round sees an
    // empty part and refuses the path.
    start = end + 1;
  }
  return true;
}

}  // namespace orvix::bundle
