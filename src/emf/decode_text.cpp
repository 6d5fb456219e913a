// Decoders of EXTTEXTOUTA/W and POLYTEXTOUTA/W. The ANSI forms are
// Windows-1251 text, the code page of the pictures this program is given.

#include "emf/emf_records.h"
#include "emf/label_text.h"
#include "emf/record_decoders.h"

namespace orvix::emf {

namespace {

// Reads one EMRTEXT at `at` into `t` (whose mode and scales are set) and
// appends it; false when its string lies outside the record.
bool AddText(TDecode<TEmfText>& c, std::size_t at, bool wide, TEmfText t) {
  const TRecordReader& r = c.Record;
  std::uint32_t chars = 0, offString = 0, offDx = 0;
  if (!r.Point(at, t.Reference) || !r.U32(at + 8, chars) || !r.U32(at + 12, offString) ||
      !r.U32(at + 16, t.Options) || !r.Rect(at + 20, t.Rect) || !r.U32(at + 36, offDx))
    return false;
  if (chars == 0) {
    // Nothing to write, but an opaque rectangle is still painted.
    if ((t.Options & gdi::EtoOpaque) == 0) return true;
  } else if (!r.Has(offString, chars, wide ? 2 : 1)) {
    return false;
  }
  if (wide) {
    t.Text.resize(chars);
    for (std::uint32_t i = 0; i < chars; ++i) {
      std::uint16_t ch = 0;
      r.U16(offString + i * 2, ch);
      t.Text[i] = char16_t(ch);
    }
  } else if (chars != 0) {
    t.Text = Utf16FromCp1251(std::string_view(reinterpret_cast<const char*>(r.At(offString)), chars));
  }
  const std::size_t dxCount = std::size_t(chars) * ((t.Options & gdi::EtoPdy) ? 2 : 1);
  if (offDx != 0 && chars != 0 && r.Has(offDx, dxCount, 4)) {
    t.Dx.resize(dxCount);
    std::memcpy(t.Dx.data(), r.At(offDx), dxCount * 4);
  }
  c.Add(std::move(t));
  return true;
}

// The mode and scales that every string of the record shares.
bool ReadTextHead(const TRecordReader& r, TEmfText& t) {
  return r.U32(24, t.GraphicsMode) && r.F32(28, t.ExScale) && r.F32(32, t.EyScale);
}

bool IsWide(std::uint32_t type) { return type == rec::ExtTextOutW || type == rec::PolyTextOutW; }

}  // namespace

bool DecodeExtTextOut(TDecode<TEmfText>& c) {
  TEmfText t;
  return ReadTextHead(c.Record, t) && AddText(c, 36, IsWide(c.Type), std::move(t));
}

bool DecodePolyTextOut(TDecode<TEmfText>& c) {
  TEmfText t;
  std::uint32_t strings = 0;
  if (!ReadTextHead(c.Record, t) || !c.Record.U32(36, strings) || !c.Record.Has(40, strings, 40)) return false;
  for (std::uint32_t i = 0; i < strings; ++i)
    if (!AddText(c, 40 + std::size_t(i) * 40, IsWide(c.Type), t)) return false;
  return true;
}

}  // namespace orvix::emf
