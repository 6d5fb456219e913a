#pragma once
// Writes enhanced metafiles: the layer pictures that the orvix tool makes from
// vector features. Standard C++ only; the result plays back with any GDI-like
// player, this project's own included.

#include "emf/emf_records.h"
#include "geometry/flat_types.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvix::emf {

// A colour as GDI stores it (COLORREF: 0x00BBGGRR).
struct TEmfColor {
  std::uint8_t R = 0;
  std::uint8_t G = 0;
  std::uint8_t B = 0;
  std::uint32_t ColorRef() const { return std::uint32_t(R) | std::uint32_t(G) << 8 | std::uint32_t(B) << 16; }
  friend bool operator==(const TEmfColor&, const TEmfColor&) = default;
};

// Line patterns of pens, numbered as GDI's PS_* styles.
enum class TEmfPenStyle : std::uint32_t { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Null = 5 };

// Hatch patterns of brushes, numbered as GDI's HS_* styles.
enum class TEmfHatch : std::uint32_t { Horizontal = 0, Vertical = 1, ForwardDiagonal = 2, BackwardDiagonal = 3, Cross = 4, DiagonalCross = 5 };

// Corners and ends of geometric pens, numbered as GDI's PS_JOIN_* and PS_ENDCAP_* bits.
enum class TEmfLineJoin : std::uint32_t { Round = 0, Bevel = 0x1000, Miter = 0x2000 };
enum class TEmfLineCap : std::uint32_t { Round = 0, Square = 0x100, Flat = 0x200 };

// Polygon fill rules, numbered as GDI's ALTERNATE and WINDING.
enum class TEmfFillMode : std::uint32_t { Alternate = 1, Winding = 2 };

// Shapes of point markers.
enum class TEmfMarker { Circle, Square };

// Text alignment flags, as the player reads them: one horizontal and one
// vertical value or-ed.
namespace text_align {
inline constexpr std::uint32_t kLeft = 0;
inline constexpr std::uint32_t kRight = gdi::TaRight;
inline constexpr std::uint32_t kCenter = gdi::TaCenter;
inline constexpr std::uint32_t kTop = 0;
inline constexpr std::uint32_t kBottom = gdi::TaBottom;
inline constexpr std::uint32_t kBaseline = gdi::TaBaseline;
}  // namespace text_align

// Stock objects that need no creation, as SELECTOBJECT names them.
namespace stock {
inline constexpr std::uint32_t kNullBrush = gdi::StockFlag | gdi::NullBrush;
inline constexpr std::uint32_t kBlackPen = gdi::StockFlag | gdi::BlackPen;
inline constexpr std::uint32_t kNullPen = gdi::StockFlag | gdi::NullPen;
}  // namespace stock

// Russian character set of fonts (RUSSIAN_CHARSET).
inline constexpr std::uint8_t kRussianCharset = 204;

// A font as written into EXTCREATEFONTINDIRECTW.
struct TEmfLogFont {
  std::u16string FaceName = u"Arial";  // at most 31 characters are kept
  std::int32_t Height = -12;           // logical units; negative = character height without leading
  std::int32_t Weight = 400;           // 400 normal, 700 bold
  bool Italic = false;
  std::int32_t Escapement = 0;         // tenths of a degree, counter-clockwise
  std::uint8_t Charset = kRussianCharset;
  bool Smoothed = false;               // glyphs drawn smoothed; aliased otherwise
};

// The device the picture is measured on: its size in pixels and in millimetres.
// The default is a 1920 x 1080 screen at about 96 dots per inch.
struct TEmfDevice {
  std::int32_t WidthPx = 1920;
  std::int32_t HeightPx = 1080;
  std::int32_t WidthMm = 508;
  std::int32_t HeightMm = 286;
};

// The picture's coordinate spaces.
struct TEmfPictureSetup {
  // Logical space that drawing calls use: (0, 0) top-left to (LogicalWidth,
  // LogicalHeight) bottom-right, Y down.
  std::int32_t LogicalWidth = 1000;
  std::int32_t LogicalHeight = 1000;
  // Size of the picture on the reference device; 0 fits the logical aspect
  // into the device.
  std::int32_t WidthPx = 0;
  std::int32_t HeightPx = 0;
  TEmfDevice Device;
};

// Records GDI drawing calls into an enhanced metafile in memory. Object
// handles are small integers reused after deletion, as GDI's recorder does;
// Finish() adds the end record and the header with the final counts.
class TEmfWriter {
 public:
  // Throws std::invalid_argument for non-positive sizes.
  explicit TEmfWriter(const TEmfPictureSetup& setup);

  // Objects; each returns the handle to select and delete (std::length_error
  // past the 65535 objects a picture's table can hold at once). A width of 0 is
  // GDI's one-pixel cosmetic pen; wider patterned pens become geometric pens,
  // since GDI draws cosmetic pens wider than one pixel solid.
  std::uint32_t CreatePen(TEmfPenStyle style, std::int32_t width, TEmfColor color);
  // A solid pen `width` logical units wide, scaled with the picture, with the
  // given corners and ends (EXTCREATEPEN with PS_GEOMETRIC).
  std::uint32_t CreateGeometricPen(std::int32_t width, TEmfColor color, TEmfLineJoin join = TEmfLineJoin::Round,
                                   TEmfLineCap cap = TEmfLineCap::Round);
  std::uint32_t CreateSolidBrush(TEmfColor color);
  std::uint32_t CreateHatchBrush(TEmfHatch hatch, TEmfColor color);
  std::uint32_t CreateFont(const TEmfLogFont& font);
  // Handles from the Create functions or stock objects; others throw std::invalid_argument.
  void SelectObject(std::uint32_t handle);
  void DeleteObject(std::uint32_t handle);

  // Drawing state.
  void SetTextColor(TEmfColor color);
  void SetBackgroundTransparent(bool transparent);
  void SetTextAlign(std::uint32_t flags);
  void SetPolyFillMode(TEmfFillMode mode);

  // Drawing in logical coordinates. Empty shapes write nothing; 16-bit
  // records are used when every coordinate fits them.
  void PolyPolygon(const std::vector<std::vector<TPoint>>& rings);
  void Polyline(const std::vector<TPoint>& points);
  void PolyPolyline(const std::vector<std::vector<TPoint>>& lines);
  void Rectangle(const TRect& box);
  void Ellipse(const TRect& box);
  // A marker of `size` logical units across, centred on the point, drawn
  // with the selected pen and brush.
  void Marker(TPoint centre, std::int32_t size, TEmfMarker shape);
  // A label at the reference point, placed by the text alignment. `advances`
  // (logical units, one per UTF-16 unit) fix the character positions; without
  // them the player lays the string out with its own font metrics.
  void TextOut(TPoint reference, std::u16string_view text, std::span<const std::int32_t> advances = {});

  // Path brackets: between BeginPath and EndPath the drawing calls, text
  // included (as its glyphs' outlines), make up a path instead of painting;
  // StrokePath then draws that path's outline with the selected pen.
  void BeginPath();
  void EndPath();
  void StrokePath();

  // Records written so far, the header and the end record included.
  std::uint32_t RecordCount() const { return FRecords + 2; }
  // Ends the picture and returns the file; call once, the writer holds
  // nothing afterwards.
  std::vector<std::uint8_t> Finish();

 private:
  std::uint32_t NewHandle();
  void AddExtPen(std::uint32_t handle, std::uint32_t style, std::int32_t width, TEmfColor color);
  bool IsLive(std::uint32_t handle) const;
  void Add(std::vector<std::uint8_t>&& record);
  void AddSimple(std::uint32_t type, std::initializer_list<std::int32_t> values);
  void Grow(const TRect& logical);
  TRect DeviceBounds(const TRect& logical) const;
  void PolyRecord(std::uint32_t type16, std::uint32_t type32, const std::vector<const std::vector<TPoint>*>& parts,
                  bool countParts);
  double FrameWidth() const;
  double FrameHeight() const;
  std::vector<std::uint8_t> Header() const;

  TEmfPictureSetup FSetup;
  std::vector<std::uint8_t> FBody;
  std::uint32_t FRecords = 0;
  std::vector<bool> FHandleUsed{true};  // index 0 is the picture itself
  TRect FDrawn = EmptyPixelRect;        // logical box of what was drawn
};

}  // namespace orvix::emf
