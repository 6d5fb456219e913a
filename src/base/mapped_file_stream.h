#pragma once
// A read-only stream over part of a file mapped into memory.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "base/platform.h"
#include "base/stream.h"

namespace orvix {

// Maps `length` bytes of a file from `offset`, so that readers that take
// bytes in place (the inflating stream) never copy the file's data.
// Open returns null when the file cannot be mapped; use a file stream then.
class TMappedFileStream : public TStream {
public:
  static std::unique_ptr<TMappedFileStream> Open(const std::string& path, uint64_t offset, uint64_t length);
  ~TMappedFileStream() override;
  TMappedFileStream(const TMappedFileStream&) = delete;
  TMappedFileStream& operator=(const TMappedFileStream&) = delete;

  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void*, size_t) override { return 0; }
  std::span<const uint8_t> UnreadBytes() const override { return FBytes.subspan(FPosition); }
  void Consume(size_t count) override;

private:
  explicit TMappedFileStream(std::unique_ptr<TFileMapping> mapping)
      : FMapping(std::move(mapping)), FBytes(FMapping->Bytes()) {}

  // Bytes read past are never read again: their pages are let go in steps.
  void ReleaseRead();

  std::unique_ptr<TFileMapping> FMapping;
  std::span<const uint8_t> FBytes;
  size_t FPosition = 0;
  size_t FReleased = 0;  // bytes from the start already let go
};

}  // namespace orvix
