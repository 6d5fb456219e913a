#pragma once
// Streams over files: a read-only window onto part of a file, and a writer.

#include <cstdint>
#include <cstdio>
#include <string>

#include "base/stream.h"

namespace orvix {

// Reads `length` bytes of a file starting at `offset` (the rest of the file
// when length is npos). Opening fails with EStreamError naming the file.
class TFileRegionStream : public TStream {
public:
  static constexpr uint64_t kNpos = UINT64_MAX;
  explicit TFileRegionStream(const std::string& path, uint64_t offset = 0, uint64_t length = kNpos);
  ~TFileRegionStream() override;
  TFileRegionStream(const TFileRegionStream&) = delete;
  TFileRegionStream& operator=(const TFileRegionStream&) = delete;

  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void*, size_t) override { return 0; }
  uint64_t Length() const { return FLength; }

private:
  std::FILE* FFile = nullptr;
  uint64_t FLength = 0;
  uint64_t FPosition = 0;
};

// Creates (or truncates) a file and writes to it. Close reports a failure to
// complete the file as the write error; the destructor closes silently.
class TFileWriteStream : public TStream {
public:
  explicit TFileWriteStream(const std::string& path);
  ~TFileWriteStream() override;
  TFileWriteStream(const TFileWriteStream&) = delete;
  TFileWriteStream& operator=(const TFileWriteStream&) = delete;

  size_t Read(void*, size_t) override { return 0; }
  size_t Write(const void* buffer, size_t count) override;
  void Close();

private:
  std::FILE* FFile = nullptr;
};

// The size of a file in bytes; EStreamError naming the file when it cannot be opened.
uint64_t FileSize(const std::string& path);

}  // namespace orvix
