#pragma once
// Bounds-checked little-endian reads inside one record. Every read either
// succeeds wholly inside the record or reports failure; nothing reads past it.

#include "emf/emf_display_list.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace orvix::emf {

// View of one record's bytes (type and size included, offsets from its start).
class TRecordReader {
 public:
  explicit TRecordReader(std::span<const std::uint8_t> bytes) : FBytes(bytes) {}

  std::size_t Size() const { return FBytes.size(); }
  // True when [offset, offset + count * unit) lies inside the record, without overflow.
  bool Has(std::size_t offset, std::size_t count, std::size_t unit = 1) const {
    if (offset > FBytes.size()) return false;
    if (unit != 0 && count > (FBytes.size() - offset) / unit) return false;
    return true;
  }
  const std::uint8_t* At(std::size_t offset) const { return FBytes.data() + offset; }

  bool U32(std::size_t offset, std::uint32_t& out) const { return Raw(offset, out); }
  bool I32(std::size_t offset, std::int32_t& out) const { return Raw(offset, out); }
  bool F32(std::size_t offset, float& out) const { return Raw(offset, out); }
  bool U16(std::size_t offset, std::uint16_t& out) const { return Raw(offset, out); }
  bool Rect(std::size_t offset, TEmfRect& out) const {
    return I32(offset, out.Left) && I32(offset + 4, out.Top) && I32(offset + 8, out.Right) && I32(offset + 12, out.Bottom);
  }
  bool Point(std::size_t offset, TEmfPoint& out) const { return I32(offset, out.X) && I32(offset + 4, out.Y); }
  bool XForm(std::size_t offset, TEmfXForm& out) const {
    return F32(offset, out.M11) && F32(offset + 4, out.M12) && F32(offset + 8, out.M21) && F32(offset + 12, out.M22) &&
           F32(offset + 16, out.Dx) && F32(offset + 20, out.Dy);
  }
  // Sub-span [offset, offset + length) when inside the record, empty otherwise.
  std::span<const std::uint8_t> Slice(std::size_t offset, std::size_t length) const {
    if (!Has(offset, length)) return {};
    return FBytes.subspan(offset, length);
  }

 private:
  template <typename T>
  bool Raw(std::size_t offset, T& out) const {
    if (!Has(offset, sizeof(T))) return false;
    std::memcpy(&out, FBytes.data() + offset, sizeof(T));
    return true;
  }
  std::span<const std::uint8_t> FBytes;
};

}  // namespace orvix::emf
