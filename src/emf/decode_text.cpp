// Decoder of EXTTEXTOUTA and EXTTEXTOUTW. The ANSI form is Windows-1251 text,
// the code page of the pictures this program is given.

#include "emf/emf_records.h"
#include "emf/record_decoders.h"

namespace orvix::emf {

namespace {

// Windows-1251 bytes 0x80..0xFF as UTF-16 (0x98, unassigned, maps to itself).
constexpr char16_t kCp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,};

char16_t Cp1251(std::uint8_t b) { return b < 0x80 ? char16_t(b) : kCp1251High[b - 0x80]; }

}  // namespace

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
  t.Text.resize(chars);
  for (std::uint32_t i = 0; i < chars; ++i) {
    if (wide) {
      std::uint16_t ch = 0;
      r.U16(offString + i * 2, ch);
      t.Text[i] = char16_t(ch);
    } else {
      t.Text[i] = Cp1251(*r.At(offString + i));
    }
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
