// Decoder of EXTTEXTOUTA and EXTTEXTOUTW. The ANSI form is Windows-1251 text,
// the code page of the pictures this program is given.

#include "emf/emf_records.h"
#include "emf/label_text.h"
#include "emf/record_decoders.h"

namespace orvix::emf {

bool DecodeExtTextOut(TDecodeContext& c) {
  const TRecordReader& r = c.Record;
  TEmfText t;
  std::uint32_t chars = 0, offString = 0, offDx = 0;
  if (!r.U32(24, t.GraphicsMode) || !r.F32(28, t.ExScale) || !r.F32(32, t.EyScale) || !r.Point(36, t.Reference) ||
      !r.U32(44, chars) || !r.U32(48, offString) || !r.U32(52, t.Options) || !r.Rect(56, t.Rect) ||
      !r.U32(72, offDx))
    return false;
  const bool wide = c.Type == rec::ExtTextOutW;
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
  c.List.Ops.push_back({rec::ExtTextOutW, std::uint32_t(c.List.Texts.size()), 0});
  c.List.Texts.push_back(std::move(t));
  return true;
}

}  // namespace orvix::emf
