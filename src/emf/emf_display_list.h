#pragma once
// The decoded form of a picture: one small op per drawing record, whose
// arguments live in flat typed pools. Coordinates stay in the picture's
// logical units; the player maps them at play time.

#include <cstdint>
#include <string>
#include <vector>

namespace orvix::emf {

struct TEmfPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  friend bool operator==(const TEmfPoint&, const TEmfPoint&) = default;
};

struct TEmfSize {
  std::int32_t Cx = 0;
  std::int32_t Cy = 0;
  friend bool operator==(const TEmfSize&, const TEmfSize&) = default;
};

// Rectangle as the file stores it (RECTL); GDI treats it as inclusive-exclusive
// or inclusive depending on the record.
struct TEmfRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
  friend bool operator==(const TEmfRect&, const TEmfRect&) = default;
};

// World transform: x' = M11*x + M21*y + Dx, y' = M12*x + M22*y + Dy.
struct TEmfXForm {
  float M11 = 1, M12 = 0, M21 = 0, M22 = 1, Dx = 0, Dy = 0;
};

// A pen from CREATEPEN or EXTCREATEPEN. Style holds the PS_* bits as written.
struct TEmfPen {
  std::uint32_t Style = 0;
  std::int32_t Width = 0;
  std::uint32_t Color = 0;  // COLORREF 0x00BBGGRR
  bool Extended = false;    // from EXTCREATEPEN: cosmetic/geometric bit is meaningful
  std::uint32_t BrushStyle = 0;
  std::uint32_t Hatch = 0;
  std::vector<std::uint32_t> Dashes;  // PS_USERSTYLE entries, logical units
};

// A device-independent bitmap decoded to 32-bit 0xAARRGGBB pixels, top row first.
struct TEmfBitmap {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::vector<std::uint32_t> Pixels;
  bool HasAlpha = false;  // 32-bit source whose alpha bytes are not all zero
  bool Monochrome = false;  // 1-bit source: colours come from the DC at use
  bool BottomUp = false;    // stored bottom row first (source y counts from the bottom in DIB records)
  // Two colours of a 1-bit source (index 0, 1) as stored in its colour table.
  std::uint32_t Mono0 = 0xFF000000u, Mono1 = 0xFFFFFFFFu;
};

// A brush from CREATEBRUSHINDIRECT, CREATEMONOBRUSH or CREATEDIBPATTERNBRUSHPT.
struct TEmfBrush {
  std::uint32_t Style = 0;  // BS_SOLID 0, BS_NULL 1, BS_HATCHED 2, BS_PATTERN 3, BS_DIBPATTERN* 5/6
  std::uint32_t Color = 0;
  std::uint32_t Hatch = 0;
  std::int32_t Bitmap = -1;  // index into Bitmaps for pattern brushes
};

// A logical font from EXTCREATEFONTINDIRECTW.
struct TEmfFont {
  std::int32_t Height = 0;
  std::int32_t Width = 0;
  std::int32_t Escapement = 0;   // tenths of a degree
  std::int32_t Orientation = 0;  // tenths of a degree
  std::int32_t Weight = 400;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  std::uint8_t Charset = 0;
  std::uint8_t Quality = 0;  // smoothed glyphs unless NONANTIALIASED_QUALITY
  std::uint8_t PitchAndFamily = 0;
  std::u16string FaceName;
};

// Object creation: the handle it fills and what it is.
struct TEmfObject {
  enum class Kind : std::uint8_t { Pen, Brush, Font, Other };
  Kind Type = Kind::Other;
  std::uint32_t Handle = 0;
  std::uint32_t Index = 0;  // into Pens, Brushes or Fonts
};

// A string of EXTTEXTOUTA/W, already in UTF-16.
struct TEmfText {
  TEmfPoint Reference;
  std::uint32_t Options = 0;  // ETO_* flags
  TEmfRect Rect;              // opaquing/clipping rectangle, logical units
  std::u16string Text;
  std::vector<std::int32_t> Dx;  // advance per character (pairs when ETO_PDY)
  std::uint32_t GraphicsMode = 1;
  float ExScale = 0, EyScale = 0;
};

// A bitmap transfer: BITBLT, STRETCHBLT, MASKBLT, STRETCHDIBITS,
// SETDIBITSTODEVICE, ALPHABLEND, TRANSPARENTBLT. Rectangles are (x, y, width, height).
struct TEmfBlt {
  TEmfRect Dest;     // logical units: Left, Top = origin; Right, Bottom = extent
  TEmfRect Source;   // source pixels, same layout
  std::uint32_t Rop = 0x00CC0020;  // SRCCOPY
  std::int32_t Bitmap = -1;        // -1: no source (pattern or constant operation)
  std::uint32_t BlendFunction = 0;  // ALPHABLEND's BLENDFUNCTION bytes
  std::uint32_t TransparentColor = 0;
  TEmfXForm SourceXForm;
  std::uint32_t SourceBkColor = 0;
  // MASKBLT: a monochrome mask (black = 0 bits) aligned with the source at MaskOrigin.
  std::int32_t Mask = -1;
  TEmfPoint MaskOrigin;
};

// A region as a list of rectangles (RGNDATA), in logical or device units as the record says.
struct TEmfRegion {
  TEmfRect Bounds;
  std::vector<TEmfRect> Rects;
};

// A vertex of GRADIENTFILL: position and 16-bit colour channels.
struct TEmfTriVertex {
  std::int32_t X = 0, Y = 0;
  std::uint16_t Red = 0, Green = 0, Blue = 0, Alpha = 0;
};

// A gradient fill: vertices and index groups (pairs for rectangles, triples for triangles).
struct TEmfGradient {
  std::uint32_t Mode = 0;  // GRADIENT_FILL_RECT_H 0, _RECT_V 1, _TRIANGLE 2
  std::vector<TEmfTriVertex> Vertices;
  std::vector<std::uint32_t> Indices;
};

// One decoded record. `Type` is the EMR_* record type; 16-bit point records
// are stored as their 32-bit forms, EXTTEXTOUTA as EXTTEXTOUTW. `Arg` and
// `Count` are read per type:
// - point records: Points[Arg .. Arg+Count)
// - poly-poly records: Ints[Arg] = first point index, Ints[Arg+1 .. +Count] = point counts
// - POLYDRAW: Ints[Arg] = first point index, Ints[Arg+1 .. +Count] = point types
// - fixed-argument records: Ints[Arg .. Arg+Count)
// - object creation: Objects[Arg]; SELECTOBJECT/DELETEOBJECT: Arg = handle
// - texts: Texts[Arg]; bitmap transfers: Blts[Arg]; gradients: Gradients[Arg]
// - region records: Regions[Arg] (~0 for none), Count = combine mode or brush handle
// - SETWORLDTRANSFORM/MODIFYWORLDTRANSFORM: XForms[Arg], Count = mode
// - SETMITERLIMIT: XForms[Arg].M11 = limit; ANGLEARC: XForms[Arg] = centre x,
//   centre y, radius, start and sweep angles
struct TEmfOp {
  std::uint32_t Type = 0;
  std::uint32_t Arg = 0;
  std::uint32_t Count = 0;
};

// Everything a picture draws, in record order.
struct TEmfDisplayList {
  std::vector<TEmfOp> Ops;
  std::vector<std::int32_t> Ints;
  std::vector<TEmfPoint> Points;
  std::vector<TEmfXForm> XForms;
  std::vector<TEmfObject> Objects;
  std::vector<TEmfPen> Pens;
  std::vector<TEmfBrush> Brushes;
  std::vector<TEmfFont> Fonts;
  std::vector<TEmfBitmap> Bitmaps;
  std::vector<TEmfText> Texts;
  std::vector<TEmfBlt> Blts;
  std::vector<TEmfRegion> Regions;
  std::vector<TEmfGradient> Gradients;
};

}  // namespace orvix::emf
