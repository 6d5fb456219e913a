#pragma once
// The arguments of each family of records, one struct per family. A decoded
// record is its type and an index into its family's pool in the display list
// (see emf_record_list.h for which family each record type belongs to).
//
// The fixed-field families are read as they lie in the record from offset 8:
// they hold only 32-bit fields, in the record's order, and their sizes are
// checked below.

#include "emf/emf_types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace orvix::emf {

// SAVEDC, BEGINPATH and the other records without arguments; they take no pool.
struct TEmfNoArgs {};

// A state setter's one value: a mode, a colour or an alignment (SETMAPMODE,
// SETBKCOLOR, SELECTCLIPPATH...).
struct TEmfValueArgs {
  std::uint32_t Value = 0;
};

// RESTOREDC: negative counts back from the current depth, positive is the
// absolute level (1 = first save).
struct TEmfRestoreArgs {
  std::int32_t Level = 0;
};

// SELECTOBJECT, DELETEOBJECT: a handle of the object table or a stock object
// (high bit set); the decoder has checked it.
struct TEmfHandleArgs {
  std::uint32_t Handle = 0;
};

// A point or an extent: window and viewport origins and extents, the brush
// origin, MOVETOEX, LINETO, OFFSETCLIPRGN.
struct TEmfPointArgs {
  TEmfPoint Point;
};

// A box: RECTANGLE, ELLIPSE, INTERSECTCLIPRECT, EXCLUDECLIPRECT.
struct TEmfRectArgs {
  TEmfRect Box;
};

// ROUNDRECT: the box and the width and height of the corner ellipse.
struct TEmfRoundRectArgs {
  TEmfRect Box;
  TEmfSize Corner;
};

// ARC, ARCTO, CHORD, PIE: the ellipse's box and the points whose radials end the arc.
struct TEmfArcArgs {
  TEmfRect Box;
  TEmfPoint Start;
  TEmfPoint End;
};

// SCALEWINDOWEXTEX, SCALEVIEWPORTEXTEX: extent x * XNum / XDenom, y * YNum / YDenom.
struct TEmfScaleArgs {
  std::int32_t XNum = 1, XDenom = 1, YNum = 1, YDenom = 1;
};

// SETPIXELV.
struct TEmfPixelArgs {
  TEmfPoint Point;
  std::uint32_t Color = 0;  // COLORREF
};

// SETWORLDTRANSFORM (mode MWT_SET) and MODIFYWORLDTRANSFORM.
struct TEmfWorldArgs {
  TEmfXForm XForm;
  std::uint32_t Mode = 0;
};

// SETMITERLIMIT.
struct TEmfMiterArgs {
  float Limit = 10;
};

// ANGLEARC: a circle's centre and radius, angles in degrees.
struct TEmfAngleArcArgs {
  TEmfPoint Centre;
  std::uint32_t Radius = 0;
  float Start = 0;
  float Sweep = 0;
};

// POLYGON, POLYLINE, POLYBEZIER and their -TO forms: Points[First .. First + Count).
struct TEmfPointSpan {
  std::uint32_t First = 0;
  std::uint32_t Count = 0;
};

// POLYPOLYGON, POLYPOLYLINE: `Parts` figures whose point counts are
// PartSizes[FirstSize ..], their points one after another from Points[FirstPoint].
struct TEmfPolyPolyArgs {
  std::uint32_t FirstPoint = 0;
  std::uint32_t FirstSize = 0;
  std::uint32_t Parts = 0;
};

// POLYDRAW: Points[FirstPoint ..] with one PT_* type each at PointTypes[FirstType ..].
struct TEmfPolyDrawArgs {
  std::uint32_t FirstPoint = 0;
  std::uint32_t FirstType = 0;
  std::uint32_t Count = 0;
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

// A bitmap transfer: BITBLT, STRETCHBLT, MASKBLT, PLGBLT, STRETCHDIBITS,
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
  // MASKBLT, PLGBLT: a monochrome mask (black = 0 bits) aligned with the source at MaskOrigin.
  std::int32_t Mask = -1;
  TEmfPoint MaskOrigin;
  // PLGBLT: where the source's top-left, top-right and bottom-left corners
  // land, logical units (in place of Dest).
  TEmfPoint Corners[3];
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

// FILLRGN, FRAMERGN, INVERTRGN, PAINTRGN: the region and, for FILLRGN and
// FRAMERGN, the handle of the brush that paints it.
struct TEmfPaintRegionArgs {
  TEmfRegion Region;
  std::uint32_t Brush = 0;
};

// EXTSELECTCLIPRGN: a region combined with the clip by `Mode` (RGN_*); none
// with RGN_COPY removes the clip.
struct TEmfClipRegionArgs {
  std::optional<TEmfRegion> Region;
  std::uint32_t Mode = 0;
};

// The families read field for field from the record.
template <typename TArgs>
inline constexpr bool kFixedFields =
    std::is_trivially_copyable_v<TArgs> && alignof(TArgs) == 4 && sizeof(TArgs) % 4 == 0;
static_assert(kFixedFields<TEmfValueArgs> && sizeof(TEmfValueArgs) == 4);
static_assert(kFixedFields<TEmfRestoreArgs> && sizeof(TEmfRestoreArgs) == 4);
static_assert(kFixedFields<TEmfPointArgs> && sizeof(TEmfPointArgs) == 8);
static_assert(kFixedFields<TEmfRectArgs> && sizeof(TEmfRectArgs) == 16);
static_assert(kFixedFields<TEmfRoundRectArgs> && sizeof(TEmfRoundRectArgs) == 24);
static_assert(kFixedFields<TEmfArcArgs> && sizeof(TEmfArcArgs) == 32);
static_assert(kFixedFields<TEmfScaleArgs> && sizeof(TEmfScaleArgs) == 16);
static_assert(kFixedFields<TEmfPixelArgs> && sizeof(TEmfPixelArgs) == 12);
static_assert(kFixedFields<TEmfAngleArcArgs> && sizeof(TEmfAngleArcArgs) == 20);

}  // namespace orvix::emf
