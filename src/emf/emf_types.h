#pragma once
// Value types of a decoded picture: coordinates, the transform, and the
// objects that records create (pens, brushes, fonts, bitmaps).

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

}  // namespace orvix::emf
