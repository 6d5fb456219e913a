/*
 * Names the numbers found in a metafile, so that the rest of the code can compare, mask and index
 * with them. Types in rec index the state change table and select TRecordFamily specialisations,
 * while values in gdi are matched against fields inside a record. The enums are unscoped with a
 * fixed underlying type, so they compare with raw integer fields without casts. The price is that
 * all names within one namespace must differ, hence prefixes such as Ps and Ta.
 */
#pragma once
// EMF record type numbers (EMR_*) and the constants records carry.

#include <cstdint>

namespace orvix::emf::rec {

// These values are fixed by the file format and must not be renumbered; 69, 99 to 113 and 117 have
// no name here. A name alone does not make a record play: Header, Eof, GdiComment and the palette
// records have no line in the record list.
enum : std::uint32_t {
  Header = 1, PolyBezier = 2, Polygon = 3, Polyline = 4, PolyBezierTo = 5, PolylineTo = 6,
  PolyPolyline = 7, PolyPolygon = 8, SetWindowExtEx = 9, SetWindowOrgEx = 10,
  SetViewportExtEx = 11, SetViewportOrgEx = 12, SetBrushOrgEx = 13, Eof = 14, SetPixelV = 15,
  SetMapperFlags = 16, SetMapMode = 17, SetBkMode = 18, SetPolyFillMode = 19, SetRop2 = 20,
  SetStretchBltMode = 21, SetTextAlign = 22, SetColorAdjustment = 23, SetTextColor = 24,
  SetBkColor = 25, OffsetClipRgn = 26, MoveToEx = 27, SetMetaRgn = 28, ExcludeClipRect = 29,
  IntersectClipRect = 30, ScaleViewportExtEx = 31, ScaleWindowExtEx = 32, SaveDC = 33,
  RestoreDC = 34, SetWorldTransform = 35, ModifyWorldTransform = 36, SelectObject = 37,
  CreatePen = 38, CreateBrushIndirect = 39, DeleteObject = 40, AngleArc = 41, Ellipse = 42,
  Rectangle = 43, RoundRect = 44, Arc = 45, Chord = 46, Pie = 47, SelectPalette = 48,
  CreatePalette = 49, SetPaletteEntries = 50, ResizePalette = 51, RealizePalette = 52,
  ExtFloodFill = 53, LineTo = 54, ArcTo = 55, PolyDraw = 56, SetArcDirection = 57,
  SetMiterLimit = 58, BeginPath = 59, EndPath = 60, CloseFigure = 61, FillPath = 62,
  StrokeAndFillPath = 63, StrokePath = 64, FlattenPath = 65, WidenPath = 66, SelectClipPath = 67,
  AbortPath = 68, GdiComment = 70, FillRgn = 71, FrameRgn = 72, InvertRgn = 73, PaintRgn = 74,
  ExtSelectClipRgn = 75, BitBlt = 76, StretchBlt = 77, MaskBlt = 78, PlgBlt = 79,
  SetDIBitsToDevice = 80, StretchDIBits = 81, ExtCreateFontIndirectW = 82, ExtTextOutA = 83,
  // PolyBezier16 to PolyPolygon16 each lie 83 above their 32-bit form (2 and 85, 8 and 91), but
  // PolyDraw16 does not follow PolyDraw that way (56 and 92), so the stored type is named line by
  // line in the record list and not computed.
  ExtTextOutW = 84, PolyBezier16 = 85, Polygon16 = 86, Polyline16 = 87, PolyBezierTo16 = 88,
  PolylineTo16 = 89, PolyPolyline16 = 90, PolyPolygon16 = 91, PolyDraw16 = 92,
  CreateMonoBrush = 93, CreateDIBPatternBrushPt = 94, ExtCreatePen = 95, PolyTextOutA = 96,
  // The numbers jump here, so tables indexed by type have empty entries that a lookup must expect.
  // A type added above kMaxType needs that bound raised as well.
  PolyTextOutW = 97, SetIcmMode = 98, AlphaBlend = 114, SetLayout = 115, TransparentBlt = 116,
  GradientFill = 118,
};

// Highest record type the decoder table covers.
inline constexpr std::uint32_t kMaxType = 127;

}  // namespace orvix::emf::rec

namespace orvix::emf::gdi {

// Map modes.
enum : std::uint32_t { MmText = 1, MmLoMetric, MmHiMetric, MmLoEnglish, MmHiEnglish, MmTwips, MmIsotropic, MmAnisotropic };
// Pen styles and bits.
enum : std::uint32_t {
  // The style is a number in the low four bits, not a set of flags: PsDashDot is 3, which is also
  // PsDash | PsDot. Mask with PsStyleMask, then compare.
  PsSolid = 0, PsDash, PsDot, PsDashDot, PsDashDotDot, PsNull, PsInsideFrame, PsUserStyle, PsAlternate,
  // One style word packs several fields. 0x12201 is PsGeometric, PsJoinMiter, PsEndcapFlat and
  // PsDash. A zero end cap or join field means round, which has no name here.
  PsStyleMask = 0x0F, PsEndcapMask = 0xF00, PsEndcapSquare = 0x100, PsEndcapFlat = 0x200,
  PsJoinMask = 0xF000, PsJoinBevel = 0x1000, PsJoinMiter = 0x2000, PsGeometric = 0x10000,
};
// Brush styles.
enum : std::uint32_t { BsSolid = 0, BsNull = 1, BsHatched = 2, BsPattern = 3, BsDibPattern = 5, BsDibPatternPt = 6 };
// Stock objects (with the high bit set in SELECTOBJECT).
enum : std::uint32_t {
  // The index is combined with StockFlag to form a handle: 0x80000005 is NullBrush. The flag keeps
  // stock objects apart from table handles, as 5 without it is an ordinary handle.
  StockFlag = 0x80000000u, WhiteBrush = 0, LtGrayBrush, GrayBrush, DkGrayBrush, BlackBrush, NullBrush,
  // Counting goes on from the brushes, so WhitePen is 6 and NullPen 8. The explicit 10 skips 9,
  // which is no stock object; dropping it would shift each font after it.
  WhitePen, BlackPen, NullPen, OemFixedFont = 10, AnsiFixedFont, AnsiVarFont, SystemFont,
  DeviceDefaultFont, DefaultPalette, SystemFixedFont, DefaultGuiFont, DcBrush, DcPen,
};
// Text alignment and ExtTextOut options.
enum : std::uint32_t {
  // TaCenter contains the bit of TaRight, and TaBaseline that of TaBottom, so a single-bit test
  // confuses them. Mask first: 25 & TaVertMask is 24, baseline, with TaUpdateCp as the remaining
  // bit, though 25 & TaBottom is nonzero too.
  TaUpdateCp = 1, TaRight = 2, TaCenter = 6, TaHorizMask = 6, TaBottom = 8, TaBaseline = 24, TaVertMask = 24,
  TaRtlReading = 256,
  // Flags of a separate options field, each tested by its own bit; EtoOpaque and TaRight are both
  // 2 but never belong to the same word.
  EtoOpaque = 2, EtoClipped = 4, EtoGlyphIndex = 0x10, EtoRtlReading = 0x80, EtoPdy = 0x2000,
};
// Background modes, fill modes, arc directions, clip modes, world transform modes.
enum : std::uint32_t { Transparent = 1, Opaque = 2 };
// TClipState::PathRegion compares with Winding only, so any other value, even one outside this
// enum, fills by the odd-even rule.
enum : std::uint32_t { Alternate = 1, Winding = 2 };
enum : std::uint32_t { CounterClockwise = 1, Clockwise = 2 };
// Counts from 1 to 5. TClipState::Combine returns on any other mode, 0 included, and leaves the
// clip unchanged.
enum : std::uint32_t { RgnAnd = 1, RgnOr, RgnXor, RgnDiff, RgnCopy };
// The two multiplies cannot be swapped, since the order of transforms matters: doubling and then
// moving by 10 takes 1 to 12, moving first takes it to 22.
enum : std::uint32_t { MwtIdentity = 1, MwtLeftMultiply, MwtRightMultiply, MwtSet };
// Font quality: every other value draws smoothed glyphs.
enum : std::uint8_t { NonAntialiasedQuality = 3 };
// PolyDraw point types.
enum : std::uint8_t { PtCloseFigure = 1, PtLineTo = 2, PtBezierTo = 4, PtMoveTo = 6 };

}  // namespace orvix::emf::gdi
