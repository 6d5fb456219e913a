#pragma once
// The byte stream interface every binary format of the program reads and writes.

#include <cstddef>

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
};

}  // namespace orvix
