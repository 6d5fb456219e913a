#include "viewer/icon_directory.h"

#include <cstring>

namespace orvix {
namespace {

constexpr size_t kHeaderBytes = 6;
constexpr size_t kEntryBytes = 16;

uint32_t Little(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

bool EntryPossible(const std::vector<uint8_t>& ico, size_t index) {
  const size_t at = kHeaderBytes + kEntryBytes * index;
  if (at + kEntryBytes > ico.size()) return false;
  const uint64_t size = Little(&ico[at + 8], 4);
  const uint64_t offset = Little(&ico[at + 12], 4);
  return size > 0 && offset >= at + kEntryBytes && offset + size <= ico.size();
}

}  // namespace

std::vector<uint8_t> WithPossibleIconEntries(const std::vector<uint8_t>& ico) {
  if (ico.size() < kHeaderBytes) return {};
  const uint32_t claimed = Little(&ico[4], 2);
  uint32_t possible = 0;
  while (possible < claimed && EntryPossible(ico, possible)) ++possible;
  if (possible == 0) return {};
  std::vector<uint8_t> result = ico;
  result[4] = uint8_t(possible & 0xFF);
  result[5] = uint8_t(possible >> 8);
  return result;
}

}  // namespace orvix
