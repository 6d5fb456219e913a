#pragma once
// A stream over bytes in memory.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/stream.h"

namespace orvix {

// Growable byte buffer with a read/write position, like a file in memory.
class TMemoryStream : public TStream {
public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<uint8_t> bytes) : FBytes(std::move(bytes)) {}
  explicit TMemoryStream(std::span<const uint8_t> bytes) : FBytes(bytes.begin(), bytes.end()) {}
  explicit TMemoryStream(const std::string& bytes) : FBytes(bytes.begin(), bytes.end()) {}

  size_t Read(void* buffer, size_t count) override;
  // Writes at the position, overwriting and then extending the bytes.
  size_t Write(const void* buffer, size_t count) override;

  std::span<const uint8_t> UnreadBytes() const override {
    return std::span<const uint8_t>(FBytes).subspan(FPosition);
  }
  void Consume(size_t count) override { FPosition += std::min(count, FBytes.size() - FPosition); }

  const std::vector<uint8_t>& Bytes() const { return FBytes; }
  std::vector<uint8_t> TakeBytes();
  size_t Size() const { return FBytes.size(); }
  size_t Position() const { return FPosition; }
  void SetPosition(size_t position) { FPosition = position < FBytes.size() ? position : FBytes.size(); }

private:
  std::vector<uint8_t> FBytes;
  size_t FPosition = 0;
};

// A read-only stream over bytes owned by someone else, which must outlive it.
class TMemoryViewStream : public TStream {
public:
  explicit TMemoryViewStream(std::span<const uint8_t> bytes) : FBytes(bytes) {}
  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void*, size_t) override { return 0; }
  std::span<const uint8_t> UnreadBytes() const override { return FBytes.subspan(FPosition); }
  void Consume(size_t count) override { FPosition += std::min(count, FBytes.size() - FPosition); }
  size_t Position() const { return FPosition; }

private:
  std::span<const uint8_t> FBytes;
  size_t FPosition = 0;
};

}  // namespace orvix
