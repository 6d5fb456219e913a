// Decoders of object records: pens, brushes, fonts, select and delete.

#include "emf/dib_decoder.h"
#include "emf/emf_records.h"
#include "emf/record_decoders.h"

namespace orvix::emf {

namespace {

// Handle 0 is the picture itself; anything at or past the table size is
// unusable, so such a record is dropped here rather than checked per play.
bool ValidHandle(const TDecodeContext& c, std::uint32_t handle) { return handle != 0 && handle < c.Handles; }

// Call this before pushing the object itself: the index passed is the current size of its pool,
// which is the slot the following push_back fills.
void AddObject(TDecode<TEmfObject>& c, TEmfObject::Kind kind, std::uint32_t handle, std::size_t index) {
  c.Add({kind, handle, std::uint32_t(index)});
}

}  // namespace

bool DecodeCreatePen(TDecode<TEmfObject>& c) {
  std::uint32_t handle = 0;
  TEmfPen pen;
  // The width is stored as a point, of which only x at 16 is used; the colour therefore comes at
  // 24, not 20.
  if (!c.Record.U32(8, handle) || !c.Record.U32(12, pen.Style) || !c.Record.I32(16, pen.Width) ||
      !c.Record.U32(24, pen.Color) || !ValidHandle(c, handle))
    return false;
  AddObject(c, TEmfObject::Kind::Pen, handle, c.List.Pens.size());
  c.List.Pens.push_back(std::move(pen));
  return true;
}

bool DecodeExtCreatePen(TDecode<TEmfObject>& c) {
  std::uint32_t handle = 0, entries = 0;
  TEmfPen pen;
  pen.Extended = true;
  if (!c.Record.U32(8, handle) || !c.Record.U32(28, pen.Style) || !c.Record.I32(32, pen.Width) ||
      !c.Record.U32(36, pen.BrushStyle) || !c.Record.U32(40, pen.Color) || !c.Record.U32(44, pen.Hatch) ||
      !c.Record.U32(48, entries) || !ValidHandle(c, handle))
    return false;
  // Only a user-styled pen has dashes; for other styles the entry count is ignored, whatever it
  // says. The check comes before the resize, so the allocation is bounded by the record: 3 entries
  // need bytes 52 to 63.
  if ((pen.Style & gdi::PsStyleMask) == gdi::PsUserStyle) {
    if (!c.Record.Has(52, entries, 4)) return false;
    pen.Dashes.resize(entries);
    for (std::uint32_t i = 0; i < entries; ++i) c.Record.U32(52 + i * 4, pen.Dashes[i]);
  }
  AddObject(c, TEmfObject::Kind::Pen, handle, c.List.Pens.size());
  c.List.Pens.push_back(std::move(pen));
  return true;
}

bool DecodeCreateBrush(TDecode<TEmfObject>& c) {
  std::uint32_t handle = 0;
  TEmfBrush brush;
  // The colour is kept even when the style is replaced below, so a brush of an unsupported style
  // paints solid in its own colour.
  if (!c.Record.U32(8, handle) || !c.Record.U32(12, brush.Style) || !c.Record.U32(16, brush.Color) ||
      !c.Record.U32(20, brush.Hatch) || !ValidHandle(c, handle))
    return false;
  // A pattern brush needs a bitmap this record cannot carry.
  if (brush.Style != gdi::BsSolid && brush.Style != gdi::BsNull && brush.Style != gdi::BsHatched)
    brush.Style = gdi::BsSolid;
  AddObject(c, TEmfObject::Kind::Brush, handle, c.List.Brushes.size());
  c.List.Brushes.push_back(brush);
  return true;
}

bool DecodePatternBrush(TDecode<TEmfObject>& c) {
  std::uint32_t handle = 0;
  TDibLocation where;
  if (!c.Record.U32(8, handle) || !c.Record.U32(12, where.Usage) || !c.Record.U32(16, where.InfoOffset) ||
      !c.Record.U32(20, where.InfoSize) || !c.Record.U32(24, where.BitsOffset) || !c.Record.U32(28, where.BitsSize) ||
      !ValidHandle(c, handle))
    return false;
  // The bitmap is decoded into a local first. If that fails, no bitmap, brush or object record has
  // been added, and the lists stay consistent.
  TEmfBitmap bitmap;
  // A monochrome brush overrides the usage stored in the record with 0 and asks for its pixels as
  // indexes. This must happen before decoding, which takes both settings from the location.
  if (c.Type == rec::CreateMonoBrush) where.Usage = 0, where.MonoAsIndex = true;
  if (!DecodeDib(c.Record, where, bitmap)) return false;
  TEmfBrush brush;
  brush.Style = c.Type == rec::CreateMonoBrush ? gdi::BsPattern : gdi::BsDibPatternPt;
  // The brush refers to its bitmap by position in the shared list, so the size is read before the
  // push. The brush itself then gets a separate index in its own pool.
  brush.Bitmap = std::int32_t(c.List.Bitmaps.size());
  c.List.Bitmaps.push_back(std::move(bitmap));
  AddObject(c, TEmfObject::Kind::Brush, handle, c.List.Brushes.size());
  c.List.Brushes.push_back(brush);
  return true;
}

bool DecodeCreateFont(TDecode<TEmfObject>& c) {
  std::uint32_t handle = 0;
  TEmfFont font;
  const TRecordReader& r = c.Record;
  // The 92 bytes from 12 to 103 cover every fixed field and the whole face name, 32 two-byte units
  // from 40. That is why the reads below ignore their results and dereference At directly.
  if (!r.U32(8, handle) || !r.Has(12, 92) || !ValidHandle(c, handle)) return false;
  r.I32(12, font.Height);
  r.I32(16, font.Width);
  r.I32(20, font.Escapement);
  r.I32(24, font.Orientation);
  r.I32(28, font.Weight);
  font.Italic = *r.At(32) != 0;
  font.Underline = *r.At(33) != 0;
  font.StrikeOut = *r.At(34) != 0;
  font.Charset = *r.At(35);
  font.Quality = *r.At(38);
  font.PitchAndFamily = *r.At(39);
  // The name ends at the first zero unit, and whatever follows it is ignored. A name filling all
  // 32 units has no terminator and is taken whole.
  for (std::size_t i = 0; i < 32; ++i) {
    std::uint16_t ch = 0;
    r.U16(40 + i * 2, ch);
    if (ch == 0) break;
    font.FaceName.push_back(char16_t(ch));
  }
  AddObject(c, TEmfObject::Kind::Font, handle, c.List.Fonts.size());
  c.List.Fonts.push_back(std::move(font));
  return true;
}

// A handle with the stock flag names a built-in object, so it is checked against the last stock
// number and not the handle table. It is stored with the flag still set, which keeps stock object
// 7 distinct from table entry 7.
bool DecodeObjectHandle(TDecode<TEmfHandleArgs>& c) {
  std::uint32_t handle = 0;
  if (!c.Record.U32(8, handle)) return false;
  bool stock = (handle & gdi::StockFlag) != 0;
  if (stock ? (handle & ~gdi::StockFlag) > gdi::DcPen : !ValidHandle(c, handle)) return false;
  c.Add({handle});
  return true;
}

}  // namespace orvix::emf
