#pragma once
// Builds EMF files byte by byte for parser tests, damaged ones included.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace orvix::emf::test {

// Little-endian field writer for record payloads.
class TBytes {
 public:
  TBytes& U32(std::uint32_t v) { return Raw(&v, 4); }
  TBytes& I32(std::int32_t v) { return Raw(&v, 4); }
  TBytes& U16(std::uint16_t v) { return Raw(&v, 2); }
  TBytes& I16(std::int16_t v) { return Raw(&v, 2); }
  TBytes& U8(std::uint8_t v) { return Raw(&v, 1); }
  TBytes& F32(float v) { return Raw(&v, 4); }
  TBytes& Ints(std::initializer_list<std::int32_t> values) {
    for (std::int32_t v : values) I32(v);
    return *this;
  }
  TBytes& Append(const TBytes& other) {
    data_.insert(data_.end(), other.data_.begin(), other.data_.end());
    return *this;
  }
  TBytes& Pad() {
    while (data_.size() % 4) data_.push_back(0);
    return *this;
  }
  const std::vector<std::uint8_t>& Data() const { return data_; }
  std::size_t Size() const { return data_.size(); }

 private:
  TBytes& Raw(const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    data_.insert(data_.end(), b, b + n);
    return *this;
  }
  std::vector<std::uint8_t> data_;
};

// A picture: header (frame 0,0-10000,10000 in 0.01 mm on a 1000 x 1000 px,
// 100 x 100 mm device unless changed), records, and an end record.
class TEmfBuilder {
 public:
  std::uint16_t Handles = 8;
  std::int32_t Frame[4] = {0, 0, 10000, 10000};
  std::int32_t Device[4] = {1000, 1000, 100, 100};  // px x, px y, mm x, mm y

  // Adds a record whose payload follows type and size.
  TEmfBuilder& Add(std::uint32_t type, const TBytes& payload) {
    TBytes r;
    r.U32(type).U32(std::uint32_t(8 + payload.Size()));
    records_.insert(records_.end(), r.Data().begin(), r.Data().end());
    records_.insert(records_.end(), payload.Data().begin(), payload.Data().end());
    ++count_;
    return *this;
  }
  // Adds raw bytes (a deliberately broken record).
  TEmfBuilder& AddRaw(const std::vector<std::uint8_t>& bytes) {
    records_.insert(records_.end(), bytes.begin(), bytes.end());
    return *this;
  }

  std::vector<std::uint8_t> Header() const {
    TBytes h;
    h.U32(1).U32(88).Ints({0, 0, 100, 100}).Ints({Frame[0], Frame[1], Frame[2], Frame[3]});
    h.U32(0x464D4520).U32(0x10000).U32(0).U32(count_ + 2).U16(Handles).U16(0);
    h.U32(0).U32(0).U32(0).Ints({Device[0], Device[1], Device[2], Device[3]});
    return h.Data();
  }

  std::vector<std::uint8_t> Bytes(bool withEof = true) const {
    std::vector<std::uint8_t> out = Header();
    out.insert(out.end(), records_.begin(), records_.end());
    if (withEof) {
      TBytes eof;
      eof.U32(14).U32(20).U32(0).U32(16).U32(20);
      out.insert(out.end(), eof.Data().begin(), eof.Data().end());
    }
    std::uint32_t size = std::uint32_t(out.size());
    std::memcpy(out.data() + 48, &size, 4);
    return out;
  }

 private:
  std::vector<std::uint8_t> records_;
  std::uint32_t count_ = 0;
};

}  // namespace orvix::emf::test
