#pragma once
// The byte stream interface every binary format of the program reads and writes.

#include <cstddef>
#include <cstdint>
#include <span>

namespace orvix {

// A sequential byte source and/or sink. Read delivers up to `count` bytes and
// returns how many it delivered (0 at the end); Write takes up to `count` bytes
// and returns how many it took. Streams that only go one way return 0 for the
// other direction. Failures of the medium may throw or return a short count;
// when they return short, errno tells the system's reason (0 for none).
class TStream {
public:
  virtual ~TStream() = default;
  virtual size_t Read(void* buffer, size_t count) = 0;
  virtual size_t Write(const void* buffer, size_t count) = 0;

  // Streams whose unread bytes lie in memory may expose them, so that a
  // reader such as the inflating stream can use them in place instead of
  // copying them out; Consume then moves past bytes so used. Others expose
  // nothing.
  virtual std::span<const uint8_t> UnreadBytes() const { return {}; }
  virtual void Consume(size_t) {}
};

}  // namespace orvix
