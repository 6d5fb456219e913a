#pragma once
// Reads a zlib stream that lies in a region of a file, in pieces.

#include <cstdint>
#include <cstdio>
#include <vector>

#include <zlib.h>

namespace orvix::bundle {

class TInflatingReader {
public:
  // The stream is the `size` bytes of `file` from `offset` on; the reader
  // does not own the file.
  TInflatingReader(std::FILE* file, uint64_t offset, uint64_t size);
  ~TInflatingReader();
  TInflatingReader(const TInflatingReader&) = delete;
  TInflatingReader& operator=(const TInflatingReader&) = delete;

  // Fills all `count` bytes; false when the stream is damaged or ends first.
  bool ReadExact(void* buffer, size_t count);
  // True when the stream ended exactly at the end of its region.
  bool AtCleanEnd();

private:
  bool Refill();

  std::FILE* FFile;
  uint64_t FLeft;
  z_stream FStream{};
  std::vector<unsigned char> FInput;
  bool FEnded = false;
  bool FFailed = false;
};

}  // namespace orvix::bundle
