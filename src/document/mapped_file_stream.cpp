/*
 * Maps part of a file into memory and serves it as a forward-only stream. Open makes the system
 * calls and hands the mapping to the stream, whose destructor unmaps it. Read copies out of the
 * mapping, while a reader of UnreadBytes takes bytes in place and then calls Consume to advance.
 */
#include "document/mapped_file_stream.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace orvix {

std::unique_ptr<TMappedFileStream> TMappedFileStream::Open(const std::string& path, uint64_t offset,
                                                           uint64_t length) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  void* mapping = MAP_FAILED;
  uint64_t start = 0, size = 0, pageOffset = 0;
  if (::fstat(fd, &st) == 0 && st.st_size > 0) {
    const uint64_t fileSize = uint64_t(st.st_size);
    start = std::min(offset, fileSize);
    // Clamping the start first keeps this subtraction from wrapping: an offset past the end gives
    // size 0, so nothing is mapped and Open returns null.
    size = std::min(length, fileSize - start);
    // The mapping has to start on a page boundary.
    pageOffset = start % uint64_t(::sysconf(_SC_PAGESIZE));
    if (size > 0) mapping = ::mmap(nullptr, size + pageOffset, PROT_READ, MAP_PRIVATE, fd, off_t(start - pageOffset));
  }
  ::close(fd);
  if (mapping == MAP_FAILED) return nullptr;
  // One forward pass: let the kernel read ahead.
  ::madvise(mapping, size + pageOffset, MADV_SEQUENTIAL);
  // With 4096-byte pages, offset 5000 maps from 4096 and skips 904 bytes here.
  const auto* bytes = static_cast<const uint8_t*>(mapping) + pageOffset;
  return std::unique_ptr<TMappedFileStream>(
      new TMappedFileStream(mapping, size + pageOffset, std::span<const uint8_t>(bytes, size)));
}

TMappedFileStream::~TMappedFileStream() { ::munmap(FMapping, FMappingSize); }

size_t TMappedFileStream::Read(void* buffer, size_t count) {
  const size_t n = std::min(count, FBytes.size() - FPosition);
  if (n > 0) std::memcpy(buffer, FBytes.data() + FPosition, n);
  FPosition += n;
  return n;
}

void TMappedFileStream::Consume(size_t count) { FPosition += std::min(count, FBytes.size() - FPosition); }

}  // namespace orvix
