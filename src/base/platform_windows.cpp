// The core's system services on Windows. Paths arrive as UTF-8 and go to the
// wide API, since the narrow one reads them in the ANSI code page.
#include "base/platform.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cwchar>

namespace orvix {
namespace {

std::optional<std::wstring> Wide(const std::string& utf8) {
  if (utf8.empty()) return std::wstring();
  const int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), nullptr, 0);
  if (n <= 0) return std::nullopt;
  std::wstring wide(size_t(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), wide.data(), n);
  return wide;
}

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(size_t(std::max(n, 0)), '\0');
  if (n > 0) ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), utf8.data(), n, nullptr, nullptr);
  return utf8;
}

size_t AllocationGranularity() {
  SYSTEM_INFO info;
  ::GetSystemInfo(&info);
  return info.dwAllocationGranularity;
}

}  // namespace

std::FILE* OpenFile(const std::string& path, const char* mode) {
  const std::optional<std::wstring> widePath = Wide(path), wideMode = Wide(mode);
  if (!widePath || !wideMode || widePath->find(L'\0') != std::wstring::npos) {
    errno = EINVAL;
    return nullptr;
  }
  return ::_wfopen(widePath->c_str(), wideMode->c_str());
}

bool SeekFile(std::FILE* file, uint64_t offset) {
  return offset <= uint64_t(INT64_MAX) && ::_fseeki64(file, int64_t(offset), SEEK_SET) == 0;
}

std::optional<uint64_t> SeekFileEnd(std::FILE* file) {
  if (::_fseeki64(file, 0, SEEK_END) != 0) return std::nullopt;
  const int64_t end = ::_ftelli64(file);
  if (end < 0) return std::nullopt;
  return uint64_t(end);
}

std::unique_ptr<TFileMapping> TFileMapping::Open(const std::string& path, uint64_t offset, uint64_t length) {
  const std::optional<std::wstring> widePath = Wide(path);
  if (!widePath) return nullptr;
  // Others may read, and even replace or delete the file, while it is mapped.
  const HANDLE file = ::CreateFileW(widePath->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  void* view = nullptr;
  uint64_t size = 0, viewOffset = 0;
  LARGE_INTEGER fileSize{};
  if (::GetFileSizeEx(file, &fileSize) && fileSize.QuadPart > 0) {
    const uint64_t start = std::min(offset, uint64_t(fileSize.QuadPart));
    size = std::min(length, uint64_t(fileSize.QuadPart) - start);
    viewOffset = start % AllocationGranularity();
    const uint64_t viewStart = start - viewOffset;
    if (size > 0 && size + viewOffset <= SIZE_MAX) {
      // The view keeps the mapping and the file open; their handles can go.
      if (const HANDLE mapping = ::CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr)) {
        view = ::MapViewOfFile(mapping, FILE_MAP_READ, DWORD(viewStart >> 32), DWORD(viewStart & 0xFFFFFFFFu),
                               size_t(size + viewOffset));
        ::CloseHandle(mapping);
      }
    }
  }
  ::CloseHandle(file);
  if (!view) return nullptr;
  const auto* bytes = static_cast<const uint8_t*>(view) + viewOffset;
  return std::unique_ptr<TFileMapping>(
      new TFileMapping(view, size_t(size + viewOffset), std::span<const uint8_t>(bytes, size_t(size))));
}

TFileMapping::~TFileMapping() { ::UnmapViewOfFile(FView); }

size_t PhysicalMemory() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (!::GlobalMemoryStatusEx(&status)) return 0;
  return size_t(status.ullTotalPhys);
}

std::string OwnExecutableFile() {
  // Paths may be longer than MAX_PATH; the buffer grows until the name fits.
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, name.data(), DWORD(name.size()));
    if (n == 0) return {};
    if (n < name.size()) {
      name.resize(n);
      return Utf8(name);
    }
    name.resize(name.size() * 2);
  }
}

void DiscardReadMemory(void* begin, size_t size) {
  SYSTEM_INFO info;
  ::GetSystemInfo(&info);
  const size_t page = info.dwPageSize;
  const auto from = (reinterpret_cast<uintptr_t>(begin) + page - 1) / page * page;
  const auto to = (reinterpret_cast<uintptr_t>(begin) + size) / page * page;
  if (to <= from) return;
  void* pages = reinterpret_cast<void*>(from);
  // MEM_RESET lets the system drop the pages instead of paging them out, and
  // unlocking pages that are not locked takes them out of the working set at
  // once. (DiscardVirtualMemory would do both, but only from Windows 8.1, and
  // Wine has it as a stub that aborts the program.)
  if (::VirtualAlloc(pages, to - from, MEM_RESET, PAGE_READWRITE)) ::VirtualUnlock(pages, to - from);
}

void ReleaseMappedMemory(const void* begin, size_t size) {
  // Unlocking pages that are not locked takes them out of the working set;
  // a file view's pages are read from the file again when touched.
  ::VirtualUnlock(const_cast<void*>(begin), size);
}

}  // namespace orvix
