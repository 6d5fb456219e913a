// The core's system services on Linux (and other POSIX systems).
#include "base/platform.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace orvix {

static_assert(sizeof(off_t) == 8, "files over 2 GiB need a 64-bit off_t (_FILE_OFFSET_BITS=64)");

std::FILE* OpenFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

bool SeekFile(std::FILE* file, uint64_t offset) {
  return offset <= uint64_t(INT64_MAX) && fseeko(file, off_t(offset), SEEK_SET) == 0;
}

std::optional<uint64_t> SeekFileEnd(std::FILE* file) {
  if (fseeko(file, 0, SEEK_END) != 0) return std::nullopt;
  const off_t end = ftello(file);
  if (end < 0) return std::nullopt;
  return uint64_t(end);
}

std::unique_ptr<TFileMapping> TFileMapping::Open(const std::string& path, uint64_t offset, uint64_t length) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  void* view = MAP_FAILED;
  uint64_t size = 0, pageOffset = 0;
  if (::fstat(fd, &st) == 0 && st.st_size > 0) {
    const uint64_t fileSize = uint64_t(st.st_size);
    const uint64_t start = std::min(offset, fileSize);
    size = std::min(length, fileSize - start);
    pageOffset = start % uint64_t(::sysconf(_SC_PAGESIZE));
    if (size > 0 && size + pageOffset <= SIZE_MAX)
      view = ::mmap(nullptr, size_t(size + pageOffset), PROT_READ, MAP_PRIVATE, fd, off_t(start - pageOffset));
  }
  ::close(fd);
  if (view == MAP_FAILED) return nullptr;
  // One forward pass: let the kernel read ahead.
  ::madvise(view, size_t(size + pageOffset), MADV_SEQUENTIAL);
  const auto* bytes = static_cast<const uint8_t*>(view) + pageOffset;
  return std::unique_ptr<TFileMapping>(
      new TFileMapping(view, size_t(size + pageOffset), std::span<const uint8_t>(bytes, size_t(size))));
}

TFileMapping::~TFileMapping() { ::munmap(FView, FViewSize); }

size_t PhysicalMemory() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  return size_t(pages) * size_t(pageSize);
}

// The kernel's link to the running program, which stays valid even when the
// file is replaced meanwhile. Started through the dynamic loader ("ld.so
// PROGRAM"), the link names the loader; the program is the one the loader
// was given, which it leaves as argv[0].
std::string OwnExecutableFile() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && self.filename().string().starts_with("ld-linux") && program_invocation_name && *program_invocation_name)
    return program_invocation_name;
  return "/proc/self/exe";
}

void DiscardReadMemory(void* begin, size_t size) {
  const size_t page = size_t(::sysconf(_SC_PAGESIZE));
  const auto from = (reinterpret_cast<uintptr_t>(begin) + page - 1) / page * page;
  const auto to = (reinterpret_cast<uintptr_t>(begin) + size) / page * page;
  // Private anonymous pages come back zeroed if they are touched again.
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

void ReleaseMappedMemory(const void* begin, size_t size) {
  // Dropped pages of a file mapping are read from the file when touched.
  DiscardReadMemory(const_cast<void*>(begin), size);
}

}  // namespace orvix
