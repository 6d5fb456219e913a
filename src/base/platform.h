#pragma once
// The operating system's services the core needs, with one implementation
// per system (platform_posix.cpp, platform_windows.cpp), so that the classes
// above them have no system-specific code. Paths are std::string: the
// system's own bytes on Linux, UTF-8 on Windows (which opens them through
// its wide API, so that any letters work whatever the code page).

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace orvix {

// As std::fopen: its modes, and errno when it fails.
std::FILE* OpenFile(const std::string& path, const char* mode);
// Moves to `offset` from the start, with 64-bit offsets on every system
// (long, and MinGW's off_t, are 32 bits there).
bool SeekFile(std::FILE* file, uint64_t offset);
// Moves to the end and gives the file's size; none when that fails.
std::optional<uint64_t> SeekFileEnd(std::FILE* file);

// A read-only view of part of a file in memory, read ahead for one forward pass.
class TFileMapping {
public:
  // Maps `length` bytes from `offset`, both clamped to the file; null when the
  // file cannot be opened or mapped, or the part is empty.
  static std::unique_ptr<TFileMapping> Open(const std::string& path, uint64_t offset, uint64_t length);
  ~TFileMapping();
  TFileMapping(const TFileMapping&) = delete;
  TFileMapping& operator=(const TFileMapping&) = delete;

  std::span<const uint8_t> Bytes() const { return FBytes; }

private:
  // The view starts on the system's boundary (a page, or 64 KiB on Windows)
  // at or before the part asked for.
  TFileMapping(void* view, size_t viewSize, std::span<const uint8_t> bytes)
      : FView(view), FViewSize(viewSize), FBytes(bytes) {}
  void* FView;
  size_t FViewSize;
  std::span<const uint8_t> FBytes;
};

// The machine's physical memory in bytes; 0 when the system cannot tell.
size_t PhysicalMemory();

// The program's own file, to read the resources appended to it.
std::string OwnExecutableFile();

// Tells the system that the whole pages inside [begin, begin + size) will
// not be read again, so that it may take them back at once. The memory stays
// allocated and writable; what it then holds is unspecified.
void DiscardReadMemory(void* begin, size_t size);

// The same for pages of a read-only file mapping: the process lets go of
// them, and they are read from the file again if they are touched again.
void ReleaseMappedMemory(const void* begin, size_t size);

}  // namespace orvix
