/*
 * Reads a window of a file, writes a whole file and measures a file's size over C file handles
 * from the platform layer. Every open goes through one helper that turns a null handle into an
 * EStreamError with the path and the system's reason. A region stream settles its window in the
 * constructor, and reads then move forward inside it.
 */
#include "base/file_stream.h"

#include <cerrno>
#include <algorithm>
#include <cstring>

#include "base/errors.h"
#include "base/platform.h"
#include "base/stream_io.h"
#include "base/texts.h"

namespace orvix {
namespace {

[[noreturn]] void RaiseOpenError(const std::string& path) {
  // Copied first, because building the message may itself change errno.
  const int code = errno;
  std::string message = std::string(base_texts::kCannotOpenFile) + " " + path;
  if (code > 0) message += std::string("\r(") + std::strerror(code) + ")";
  throw EStreamError(message);
}

std::FILE* OpenOrRaise(const std::string& path, const char* mode) {
  errno = 0;
  std::FILE* f = OpenFile(path, mode);
  if (!f) RaiseOpenError(path);
  return f;
}

uint64_t SizeOfOpen(std::FILE* f, const std::string& path) {
  const std::optional<uint64_t> size = SeekFileEnd(f);
  if (!size) RaiseOpenError(path);
  return *size;
}

}  // namespace

TFileRegionStream::TFileRegionStream(const std::string& path, uint64_t offset, uint64_t length)
    : FFile(OpenOrRaise(path, "rb")) {
  try {
    const uint64_t size = SizeOfOpen(FFile, path);
    // Clamping the start first keeps size - start from wrapping. In a 100-byte file, offset 40
    // with kNpos gives 60 bytes, and offset 150 gives an empty window at the end.
    const uint64_t start = std::min(offset, size);
    FLength = std::min(length, size - start);
    if (!SeekFile(FFile, start)) RaiseOpenError(path);
  } catch (...) {
    // The destructor does not run when a constructor throws, so the handle is closed here.
    std::fclose(FFile);
    throw;
  }
}

TFileRegionStream::~TFileRegionStream() { std::fclose(FFile); }

size_t TFileRegionStream::Read(void* buffer, size_t count) {
  const size_t n = size_t(std::min<uint64_t>(count, FLength - FPosition));
  const size_t got = n > 0 ? std::fread(buffer, 1, n, FFile) : 0;
  FPosition += got;
  return got;
}

TFileWriteStream::TFileWriteStream(const std::string& path) : FFile(OpenOrRaise(path, "wb")) {}

TFileWriteStream::~TFileWriteStream() {
  if (FFile) std::fclose(FFile);
}

size_t TFileWriteStream::Write(const void* buffer, size_t count) {
  return FFile && count > 0 ? std::fwrite(buffer, 1, count, FFile) : 0;
}

void TFileWriteStream::Close() {
  if (!FFile) return;
  errno = 0;
  const bool ok = std::fflush(FFile) == 0;
  const bool closed = std::fclose(FFile) == 0;
  // Cleared before raising, so that the destructor does not close the handle a second time.
  FFile = nullptr;
  if (!ok || !closed) RaiseStreamError(*this, base_texts::kWriteError);
}

uint64_t FileSize(const std::string& path) {
  std::FILE* f = OpenOrRaise(path, "rb");
  try {
    const uint64_t size = SizeOfOpen(f, path);
    std::fclose(f);
    return size;
  } catch (...) {
    std::fclose(f);
    throw;
  }
}

}  // namespace orvix
