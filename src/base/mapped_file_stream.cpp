/*
 * Serves reads straight from a file mapping, which the stream owns for as long as it lives. Read
 * copies bytes out, while Consume only steps past bytes used in place through UnreadBytes; both
 * then give back the memory already passed.
 */
#include "base/mapped_file_stream.h"

#include <algorithm>
#include <cstring>

#include "base/platform.h"

namespace orvix {

std::unique_ptr<TMappedFileStream> TMappedFileStream::Open(const std::string& path, uint64_t offset,
                                                           uint64_t length) {
  std::unique_ptr<TFileMapping> mapping = TFileMapping::Open(path, offset, length);
  if (!mapping) return nullptr;
  return std::unique_ptr<TMappedFileStream>(new TMappedFileStream(std::move(mapping)));
}

TMappedFileStream::~TMappedFileStream() = default;

size_t TMappedFileStream::Read(void* buffer, size_t count) {
  const size_t n = std::min(count, FBytes.size() - FPosition);
  if (n > 0) std::memcpy(buffer, FBytes.data() + FPosition, n);
  FPosition += n;
  ReleaseRead();
  return n;
}

void TMappedFileStream::Consume(size_t count) {
  FPosition += std::min(count, FBytes.size() - FPosition);
  ReleaseRead();
}

void TMappedFileStream::ReleaseRead() {
  // A few megabytes at a time: one system call per step.
  constexpr size_t kStep = size_t(4) << 20;
  // Reads of 3 MiB and then 2 MiB release nothing at first, then all 5 MiB together.
  if (FPosition - FReleased < kStep) return;
  ReleaseMappedMemory(FBytes.data() + FReleased, FPosition - FReleased);
  FReleased = FPosition;
}

}  // namespace orvix
