/*
 * Moves typed values between a byte stream and memory. Nearly everything passes through
 * ReadStreamBuffer and WriteStreamBuffer, which demand the exact count and raise an EStreamError
 * otherwise, so the typed functions need no checks of their own. Strings and counts add limits on
 * the stored length, and an optional budget is consulted before a buffer grows. Extended reals
 * travel as raw bytes and are converted separately.
 */
#include "base/stream_io.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <algorithm>
#include <cstring>

#include "base/errors.h"
#include "base/texts.h"

namespace orvix {
namespace {

// Values are copied as they lie in memory, with no byte swapping, so a big-endian build would read
// and write a different format.
static_assert(std::endian::native == std::endian::little, "the stream formats are little-endian");

// Strings up to this size are read at once; longer ones grow as data arrives.
constexpr size_t kDirectReadLimit = 64 * 1024;

// The cast matters where char is signed: bytes of UTF-8 letters would be negative and count as
// control characters.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

void RaiseStreamError(TStream&, const std::string& message) {
  const int code = errno;
  if (code > 0) throw EStreamError(message + "\r(" + std::strerror(code) + ")");
  throw EStreamError(message);
}

// errno is cleared before each transfer: streams report a medium failure
// through errno, and a stale code from earlier unrelated calls must not be
// shown as the reason of a plain end of data.
size_t ReadStreamBuffer(TStream& stream, void* buffer, size_t count) {
  errno = 0;
  if (stream.Read(buffer, count) != count) RaiseStreamError(stream, base_texts::kReadError);
  return count;
}

size_t WriteStreamBuffer(TStream& stream, const void* buffer, size_t count) {
  errno = 0;
  if (stream.Write(buffer, count) != count) RaiseStreamError(stream, base_texts::kWriteError);
  return count;
}

int32_t ReadStreamInteger(TStream& stream) {
  int32_t v;
  ReadStreamBuffer(stream, &v, sizeof v);
  return v;
}

uint8_t ReadStreamByte(TStream& stream) {
  uint8_t v;
  ReadStreamBuffer(stream, &v, sizeof v);
  return v;
}

uint8_t ReadStreamBoolean(TStream& stream) { return ReadStreamByte(stream); }

double ReadStreamDouble(TStream& stream) {
  double v;
  ReadStreamBuffer(stream, &v, sizeof v);
  return v;
}

TExtended ReadStreamExtended(TStream& stream) {
  TExtended v;
  ReadStreamBuffer(stream, v.Bytes.data(), v.Bytes.size());
  return v;
}

namespace {

template <class Bytes>
void ReadBytesInto(TStream& stream, size_t count, Bytes& result, TReadBudget* budget) {
  if (count <= kDirectReadLimit) {
    if (budget) budget->CheckRoom(count);
    result.resize(count);
    if (count > 0) ReadStreamBuffer(stream, result.data(), count);
  } else {
    result.clear();
    size_t done = 0;
    while (done < count) {
      // Each step at most doubles what has arrived. A count of 300 KiB is read as 64, 64, 128 and
      // 44 KiB, so a false count fails after little has been allocated.
      const size_t step = std::min(count - done, std::max(kDirectReadLimit, done));
      // Checks the total so far and not just the step, since nothing is charged until the end.
      if (budget) budget->CheckRoom(done + step);
      result.resize(done + step);
      ReadStreamBuffer(stream, result.data() + done, step);
      done += step;
    }
  }
  // Charged only once all the bytes have arrived; a failed read leaves the budget's count as it
  // was.
  ChargeBudget(budget, count);
}

}  // namespace

std::string ReadStreamBytes(TStream& stream, size_t count, TReadBudget* budget) {
  std::string result;
  ReadBytesInto(stream, count, result, budget);
  return result;
}

void ReadStreamBytes(TStream& stream, size_t count, std::vector<uint8_t>& bytes, TReadBudget* budget) {
  ReadBytesInto(stream, count, bytes, budget);
}

size_t ReadStreamCount(TStream& stream) {
  const int32_t n = ReadStreamInteger(stream);
  if (n < 0) {
    // The read itself succeeded, so a leftover code must not appear as the reason for a bad count.
    errno = 0;
    RaiseStreamError(stream, base_texts::kBadCount);
  }
  return size_t(n);
}

std::string ReadStreamString(TStream& stream, TReadBudget* budget) {
  const int32_t n = ReadStreamInteger(stream);
  if (n > kMaxStreamStringLength) RaiseStreamError(stream, base_texts::kReadError);
  // A negative length reads as an empty string, unlike in ReadStreamCount, where it raises.
  if (n <= 0) return {};
  return ReadStreamBytes(stream, size_t(n), budget);
}

void WriteStreamInteger(TStream& stream, int32_t value) { WriteStreamBuffer(stream, &value, sizeof value); }
void WriteStreamByte(TStream& stream, uint8_t value) { WriteStreamBuffer(stream, &value, sizeof value); }
void WriteStreamBoolean(TStream& stream, bool value) { WriteStreamByte(stream, value ? 1 : 0); }
void WriteStreamDouble(TStream& stream, double value) { WriteStreamBuffer(stream, &value, sizeof value); }

void WriteStreamExtended(TStream& stream, const TExtended& value) {
  WriteStreamBuffer(stream, value.Bytes.data(), value.Bytes.size());
}

void WriteStreamString(TStream& stream, std::string_view value) {
  // A reader refuses longer strings; writing one would make an unreadable file.
  if (value.size() > size_t(kMaxStreamStringLength)) {
    errno = 0;
    RaiseStreamError(stream, base_texts::kWriteError);
  }
  WriteStreamInteger(stream, int32_t(value.size()));
  if (!value.empty()) WriteStreamBuffer(stream, value.data(), value.size());
}

bool CheckStreamSignature(TStream& stream, std::string_view signature, std::string_view altSignature) {
  // The stored string is consumed whether or not it matches, so a caller cannot try another
  // signature without moving the stream back. A damaged length or short data raises instead of
  // returning false.
  const std::string stored = ReadStreamString(stream);
  return stored == signature || (!altSignature.empty() && stored == altSignature);
}

std::string VersionMismatchMessage(std::string_view sectionName) {
  // Trims blanks and control characters from both ends: a tab, Map and a line break give [Map]. A
  // name with nothing left is replaced by a general word without brackets.
  size_t first = 0, last = sectionName.size();
  while (first < last && IsBlankOrControl(sectionName[first])) ++first;
  while (last > first && IsBlankOrControl(sectionName[last - 1])) --last;
  const std::string name = first == last ? std::string(base_texts::kVersionObjectWord)
                                         : "[" + std::string(sectionName.substr(first, last - first)) + "]";
  std::string message = base_texts::kVersionMismatch;
  // The text must contain %s; without it find returns npos and replace throws std::out_of_range.
  message.replace(message.find("%s"), 2, name);
  return message;
}

void CheckStreamVersion(TStream& stream, int32_t& version, int32_t maxVersion, std::string_view sectionName) {
  version = ReadStreamInteger(stream);
  if (maxVersion > kNoVersionCheck && maxVersion < version) throw EVersionMismatch(VersionMismatchMessage(sectionName));
}

// The stored layout: 64-bit mantissa with an explicit integer bit, then 15
// exponent bits (bias 16383) and the sign in the top bit of the last byte.
TExtended TExtended::FromLongDouble(long double value) {
  TExtended e;
  uint64_t mantissa = 0;
  // signbit also sees the sign of negative zero, which a comparison with 0 would lose.
  uint16_t signExp = std::signbit(value) ? 0x8000 : 0;
  if (std::isnan(value)) {
    signExp |= 0x7FFF;
    // The integer bit and the top fraction bit make a quiet NaN; the payload of the original is
    // not kept.
    mantissa = 0xC000000000000000ull;
  } else if (std::isinf(value)) {
    signExp |= 0x7FFF;
    mantissa = 0x8000000000000000ull;
  } else if (value != 0) {
    int exp = 0;
    const long double frac = std::frexp(std::fabs(value), &exp);  // [0.5, 1)
    // frexp gives a fraction below 1, while the format counts from a leading 1, hence the - 1. For
    // 1.0, frac is 0.5 and exp is 1, so biased is 16383 and the mantissa is 2^63.
    int biased = exp - 1 + 16383;
    long double scaled = std::ldexp(frac, 64);
    if (biased <= 0) {  // denormal: shift the mantissa right instead
      // Stored exponent 0 has the same weight as 1, so biased 0 shifts by one bit. At biased -62 a
      // frac of 0.5 comes down to a mantissa of 1, the smallest one.
      scaled = std::ldexp(scaled, biased - 1);
      biased = 0;
    }
    mantissa = static_cast<uint64_t>(scaled);
    signExp |= uint16_t(biased);
  }
  std::memcpy(e.Bytes.data(), &mantissa, 8);
  std::memcpy(e.Bytes.data() + 8, &signExp, 2);
  return e;
}

long double TExtended::ToLongDouble() const {
  uint64_t mantissa;
  uint16_t signExp;
  std::memcpy(&mantissa, Bytes.data(), 8);
  std::memcpy(&signExp, Bytes.data() + 8, 2);
  const bool negative = signExp & 0x8000;
  const int exp = signExp & 0x7FFF;
  long double v;
  // The shift drops the integer bit, so only the fraction decides between infinity and NaN.
  // Otherwise the mantissa is taken as a whole number, and the extra - 63 puts the point back
  // after its top bit: 2^63 with exponent 16383 gives 1.0. Exponent 0 is read as 1, matching the
  // denormal case in FromLongDouble.
  if (exp == 0x7FFF)
    v = (mantissa << 1) == 0 ? HUGE_VALL : NAN;
  else
    v = std::ldexp(static_cast<long double>(mantissa), (exp == 0 ? 1 : exp) - 16383 - 63);
  return negative ? -v : v;
}

}  // namespace orvix
