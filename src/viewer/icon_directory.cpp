/*
 * Copies an icon file's bytes and lowers the entry count in the header to the leading run of
 * entries whose image data lies within the file.
 */
#include "viewer/icon_directory.h"

#include <QtEndian>

namespace orvix {
namespace {

constexpr size_t kHeaderBytes = 6;
constexpr size_t kEntryBytes = 16;

bool EntryPossible(const std::vector<uint8_t>& ico, size_t index) {
  const size_t at = kHeaderBytes + kEntryBytes * index;
  if (at + kEntryBytes > ico.size()) return false;
  // Widened to 64 bits so that offset + size, each up to 4294967295, cannot wrap round and pass
  // the size check.
  const uint64_t size = qFromLittleEndian<quint32>(&ico[at + 8]);
  const uint64_t offset = qFromLittleEndian<quint32>(&ico[at + 12]);
  return size > 0 && offset >= at + kEntryBytes && offset + size <= ico.size();
}

}  // namespace

std::vector<uint8_t> WithPossibleIconEntries(const std::vector<uint8_t>& ico) {
  if (ico.size() < kHeaderBytes) return {};
  const uint32_t claimed = qFromLittleEndian<quint16>(&ico[4]);
  uint32_t possible = 0;
  while (possible < claimed && EntryPossible(ico, possible)) ++possible;
  if (possible == 0) return {};
  std::vector<uint8_t> result = ico;
  // The count never exceeds the 16-bit number claimed, so two bytes hold it, low byte first.
  result[4] = uint8_t(possible & 0xFF);
  result[5] = uint8_t(possible >> 8);
  return result;
}

}  // namespace orvix
