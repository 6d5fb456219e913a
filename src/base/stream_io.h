#pragma once
// Typed little-endian values on a TStream with exact-count checking.
// Strings are length-prefixed Windows-1251 bytes kept as std::string.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/read_budget.h"
#include "base/stream.h"

namespace orvix {

// The x87 80-bit extended real exactly as its 10 stored bytes.
struct TExtended {
  std::array<uint8_t, 10> Bytes{};
  static TExtended FromLongDouble(long double value);
  long double ToLongDouble() const;
  friend bool operator==(const TExtended&, const TExtended&) = default;
};

// Longest string a reader accepts (longer lengths are a read error).
inline constexpr int32_t kMaxStreamStringLength = 0x800000;

// A MaxVersion at or below this switches CheckStreamVersion's check off.
inline constexpr int32_t kNoVersionCheck = -2147483647;

// Throws EStreamError with `message` (UTF-8), followed by "\r(<system text>)"
// when errno holds a positive error code.
[[noreturn]] void RaiseStreamError(TStream& stream, const std::string& message);

size_t ReadStreamBuffer(TStream& stream, void* buffer, size_t count);
size_t WriteStreamBuffer(TStream& stream, const void* buffer, size_t count);

int32_t ReadStreamInteger(TStream& stream);
uint8_t ReadStreamByte(TStream& stream);
// The raw byte: any non-zero value is true, and callers may keep the value.
uint8_t ReadStreamBoolean(TStream& stream);
double ReadStreamDouble(TStream& stream);
TExtended ReadStreamExtended(TStream& stream);
// Charges the string kept to `budget` when one is given.
std::string ReadStreamString(TStream& stream, TReadBudget* budget = nullptr);

void WriteStreamInteger(TStream& stream, int32_t value);
void WriteStreamByte(TStream& stream, uint8_t value);
void WriteStreamBoolean(TStream& stream, bool value);
void WriteStreamDouble(TStream& stream, double value);
void WriteStreamExtended(TStream& stream, const TExtended& value);
void WriteStreamString(TStream& stream, std::string_view value);

// Reads a string and compares it byte for byte with `signature` and, when not
// empty, with `altSignature`.
bool CheckStreamSignature(TStream& stream, std::string_view signature, std::string_view altSignature = {});

// Reads a section's version into `version` (always) and throws
// EVersionMismatch when it is above `maxVersion`. `sectionName` is UTF-8.
void CheckStreamVersion(TStream& stream, int32_t& version, int32_t maxVersion, std::string_view sectionName);

// The message of EVersionMismatch for a section name (exposed for callers
// that check versions by other means).
std::string VersionMismatchMessage(std::string_view sectionName);

// Reads `count` bytes into a new buffer in bounded steps, so that a count
// claiming more than the stream holds never allocates more than about twice
// what was actually delivered. Short data raises the read error. With a
// budget, the bytes are charged to it and the reading stops (before the
// buffer grows) as soon as they would not fit.
std::string ReadStreamBytes(TStream& stream, size_t count, TReadBudget* budget = nullptr);
void ReadStreamBytes(TStream& stream, size_t count, std::vector<uint8_t>& bytes, TReadBudget* budget = nullptr);

// Reads an Integer that counts something; a negative count is damaged data
// and raises EStreamError.
size_t ReadStreamCount(TStream& stream);

}  // namespace orvix
