/*
 * Copies bytes between callers and memory, moving one position that reading and writing share.
 * That position stays at or below the size, so the subtractions for the unread part cannot wrap.
 */
#include "base/memory_stream.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace orvix {

size_t TMemoryStream::Read(void* buffer, size_t count) {
  const size_t n = std::min(count, FBytes.size() - FPosition);
  if (n > 0) std::memcpy(buffer, FBytes.data() + FPosition, n);
  FPosition += n;
  return n;
}

size_t TMemoryStream::Write(const void* buffer, size_t count) {
  if (count == 0) return 0;
  // At position 8 of 10 bytes, writing 5 grows the buffer to 13.
  if (FPosition + count > FBytes.size()) FBytes.resize(FPosition + count);
  std::memcpy(FBytes.data() + FPosition, buffer, count);
  FPosition += count;
  return count;
}

std::vector<uint8_t> TMemoryStream::TakeBytes() {
  FPosition = 0;
  return std::exchange(FBytes, {});
}

size_t TMemoryViewStream::Read(void* buffer, size_t count) {
  const size_t n = std::min(count, FBytes.size() - FPosition);
  if (n > 0) std::memcpy(buffer, FBytes.data() + FPosition, n);
  FPosition += n;
  return n;
}

}  // namespace orvix
