/*
 * Inflates a zlib stream from a fixed span of a file, taking in at most 64 KiB at a time. The
 * constructor sets the file position once and Refill reads on from there, so nothing else may move
 * it meanwhile. Successive ReadExact calls continue through the same output, and AtCleanEnd
 * belongs after the last of them. An inflate error stays in FFailed and fails later reads.
 */
#include "tools/launcher/inflating_reader.h"

#include <algorithm>
#include <sys/types.h>

namespace orvix::bundle {

TInflatingReader::TInflatingReader(std::FILE* file, uint64_t offset, uint64_t size)
    : FFile(file), FLeft(size), FInput(1 << 16) {
  FFailed = inflateInit(&FStream) != Z_OK || fseeko(file, off_t(offset), SEEK_SET) != 0;
}

TInflatingReader::~TInflatingReader() { inflateEnd(&FStream); }

bool TInflatingReader::Refill() {
  if (FLeft == 0) return false;
  // Capped by FLeft so that bytes after the region, such as the bundle's trailer, never reach
  // inflate.
  const size_t want = size_t(std::min<uint64_t>(FLeft, FInput.size()));
  const size_t got = std::fread(FInput.data(), 1, want, FFile);
  if (got == 0) return false;
  FLeft -= got;
  FStream.next_in = FInput.data();
  FStream.avail_in = unsigned(got);
  return true;
}

bool TInflatingReader::ReadExact(void* buffer, size_t count) {
  FStream.next_out = static_cast<unsigned char*>(buffer);
  FStream.avail_out = unsigned(count);
  while (!FFailed && FStream.avail_out > 0) {
    if (FEnded) return false;
    if (FStream.avail_in == 0 && !Refill()) return false;
    const int status = inflate(&FStream, Z_NO_FLUSH);
    if (status == Z_STREAM_END) FEnded = true;
    else if (status != Z_OK) FFailed = true;
  }
  return !FFailed && FStream.avail_out == 0;
}

bool TInflatingReader::AtCleanEnd() {
  if (!FEnded && !FFailed) {
    // After the last file byte, inflate may still have to read the end mark and checksum. One
    // spare output byte lets it go on, and if that byte gets filled the stream holds extra data.
    unsigned char probe;
    FStream.next_out = &probe;
    FStream.avail_out = 1;
    while (!FEnded && !FFailed && FStream.avail_out > 0) {
      if (FStream.avail_in == 0 && !Refill()) break;
      const int status = inflate(&FStream, Z_NO_FLUSH);
      if (status == Z_STREAM_END) FEnded = true;
      else if (status != Z_OK) FFailed = true;
    }
    if (FStream.avail_out == 0) return false;  // more data than the files
  }
  return FEnded && !FFailed && FStream.avail_in == 0 && FLeft == 0;
}

}  // namespace orvix::bundle
