/*
 * Builds an enhanced metafile in memory, one little-endian record at a time. Object, state and
 * drawing calls compose their bytes in a TRecordBytes, and Add() appends the result to FBody and
 * counts it in FRecords. Shapes and text also widen FDrawn, kept in logical units, which
 * DeviceBounds() turns into the pixel bounds stored in records and header. An object has to be
 * created before SelectObject() accepts its handle. Finish() comes last, because the header holds
 * totals known only when every record is in.
 */
#include "emf/writer/emf_writer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "emf/emf_records.h"

namespace orvix::emf {
namespace {

constexpr std::uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr std::uint32_t kHeaderSize = 108;        // with pixel format and micrometre fields
constexpr std::uint32_t kGraphicsCompatible = 1;
constexpr std::uint8_t kAntialiasedQuality = 4;
constexpr char16_t kDescription[] = u"orvix\0layer picture\0";

// Little-endian record under construction; the size field is filled in and
// the record padded to four bytes when it is taken.
class TRecordBytes {
 public:
  // Each record starts with its type and a zero in bytes 4 to 7, where Take() later writes the
  // size.
  explicit TRecordBytes(std::uint32_t type) { U32(type).U32(0); }
  TRecordBytes& U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) FBytes.push_back(std::uint8_t(v >> (8 * i)));
    return *this;
  }
  TRecordBytes& I32(std::int32_t v) { return U32(std::uint32_t(v)); }
  // Goes through the unsigned type so that the shift yields the plain high byte of a negative
  // value: -2 is stored as FE FF.
  TRecordBytes& I16(std::int16_t v) {
    FBytes.push_back(std::uint8_t(std::uint16_t(v)));
    FBytes.push_back(std::uint8_t(std::uint16_t(v) >> 8));
    return *this;
  }
  TRecordBytes& U8(std::uint8_t v) {
    FBytes.push_back(v);
    return *this;
  }
  TRecordBytes& F32(float v) { return U32(std::bit_cast<std::uint32_t>(v)); }
  TRecordBytes& Rect(const TRect& r) { return I32(r.Left).I32(r.Top).I32(r.Right).I32(r.Bottom); }
  // `count` UTF-16 units of `text`, zero-filled past its end.
  TRecordBytes& Utf16(std::u16string_view text, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      const char16_t c = i < text.size() ? text[i] : 0;
      FBytes.push_back(std::uint8_t(c));
      FBytes.push_back(std::uint8_t(c >> 8));
    }
    return *this;
  }
  TRecordBytes& Zeros(std::size_t n) {
    FBytes.insert(FBytes.end(), n, 0);
    return *this;
  }
  void Reserve(std::size_t n) { FBytes.reserve(n); }
  // Callable only on an rvalue, since it moves the bytes out and leaves the builder spent. Padding
  // comes before the size is written, so the size includes it: 78 bytes become 80.
  std::vector<std::uint8_t> Take() && {
    FBytes.resize((FBytes.size() + 3) / 4 * 4, 0);
    if (FBytes.size() > std::numeric_limits<std::uint32_t>::max())
      throw std::length_error("EMF record too large");
    const auto size = std::uint32_t(FBytes.size());
    for (int i = 0; i < 4; ++i) FBytes[4 + i] = std::uint8_t(size >> (8 * i));
    return std::move(FBytes);
  }

 private:
  std::vector<std::uint8_t> FBytes;
};

// One coordinate outside the 16-bit range puts the whole record into its 32-bit form, as the point
// size is fixed by the record type.
bool FitsInt16(const std::vector<const std::vector<TPoint>*>& parts) {
  constexpr std::int32_t lo = std::numeric_limits<std::int16_t>::min();
  constexpr std::int32_t hi = std::numeric_limits<std::int16_t>::max();
  for (const auto* part : parts)
    for (const TPoint& p : *part)
      if (p.X < lo || p.X > hi || p.Y < lo || p.Y > hi) return false;
  return true;
}

// The result points into the caller's vectors, so it is valid only while they live unchanged.
// Parts of fewer than two points are dropped.
std::vector<const std::vector<TPoint>*> Drawable(const std::vector<std::vector<TPoint>>& parts) {
  std::vector<const std::vector<TPoint>*> out;
  out.reserve(parts.size());
  for (const auto& part : parts)
    if (part.size() >= 2) out.push_back(&part);
  return out;
}

std::int32_t RoundToInt(double v) { return std::int32_t(std::lround(v)); }

TRect Normalised(const TRect& r) {
  return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
          std::max(r.Top, r.Bottom)};
}

}  // namespace

// Works on its own copy of the setup, where a picture size of 0 means "derive it". If either side
// is 0, both are computed anew and a given other side is replaced.
TEmfWriter::TEmfWriter(const TEmfPictureSetup& setup) : FSetup(setup) {
  const TEmfDevice& d = FSetup.Device;
  if (FSetup.LogicalWidth <= 0 || FSetup.LogicalHeight <= 0 || d.WidthPx <= 0 || d.HeightPx <= 0 ||
      d.WidthMm <= 0 || d.HeightMm <= 0 || FSetup.WidthPx < 0 || FSetup.HeightPx < 0)
    throw std::invalid_argument("EMF writer: sizes must be positive");
  if (FSetup.WidthPx == 0 || FSetup.HeightPx == 0) {
    // Fit the logical aspect into the device so that the picture keeps its
    // proportions on the reference device.
    const double aspect = double(FSetup.LogicalWidth) / FSetup.LogicalHeight;
    // The side that limits the fit takes the full device size. On a 1920 x 1080 device, a logical
    // 2000 x 1000 has aspect 2, above 1.78, and becomes 1920 x 960; a square becomes 1080 x 1080.
    // The floor of 1 keeps very thin pictures from rounding to 0 pixels, which DeviceBounds()
    // could not clamp to.
    if (aspect >= double(d.WidthPx) / d.HeightPx) {
      FSetup.WidthPx = d.WidthPx;
      FSetup.HeightPx = std::max(1, RoundToInt(d.WidthPx / aspect));
    } else {
      FSetup.HeightPx = d.HeightPx;
      FSetup.WidthPx = std::max(1, RoundToInt(d.HeightPx * aspect));
    }
  }
  // Logical space onto the picture's pixels: the playback maps those pixels
  // onto the frame, and the frame onto the target rectangle.
  AddSimple(rec::SetMapMode, {gdi::MmAnisotropic});
  // The mapping mode has to be set before the extents: GDI ignores extents in its fixed-scale
  // modes.
  AddSimple(rec::SetWindowOrgEx, {0, 0});
  AddSimple(rec::SetWindowExtEx, {FSetup.LogicalWidth, FSetup.LogicalHeight});
  AddSimple(rec::SetViewportOrgEx, {0, 0});
  AddSimple(rec::SetViewportExtEx, {FSetup.WidthPx, FSetup.HeightPx});
  SetBackgroundTransparent(true);
}

void TEmfWriter::Add(std::vector<std::uint8_t>&& record) {
  FBody.insert(FBody.end(), record.begin(), record.end());
  ++FRecords;
}

void TEmfWriter::AddSimple(std::uint32_t type, std::initializer_list<std::int32_t> values) {
  TRecordBytes r(type);
  for (std::int32_t v : values) r.I32(v);
  Add(std::move(r).Take());
}

// Returns the lowest free index, so deleted handles are reused before the table grows. The search
// skips index 0, which is never given out.
std::uint32_t TEmfWriter::NewHandle() {
  const auto free = std::find(FHandleUsed.begin() + 1, FHandleUsed.end(), false);
  const auto index = std::uint32_t(free - FHandleUsed.begin());
  if (free != FHandleUsed.end()) {
    *free = true;
    return index;
  }
  if (FHandleUsed.size() > 0xFFFF) throw std::length_error("EMF picture has too many objects");
  FHandleUsed.push_back(true);
  return index;
}

bool TEmfWriter::IsLive(std::uint32_t handle) const { return handle < FHandleUsed.size() && FHandleUsed[handle]; }

// Negative widths count as 0. A dashed pen of width 3 goes out as a geometric pen, while a dashed
// one of width 1 or a solid one of any width uses the plain record, because GDI's plain pens draw
// patterns only at widths up to 1.
std::uint32_t TEmfWriter::CreatePen(TEmfPenStyle style, std::int32_t width, TEmfColor color) {
  width = std::max(width, 0);
  const std::uint32_t handle = NewHandle();
  const bool patterned = style != TEmfPenStyle::Solid && style != TEmfPenStyle::Null;
  if (patterned && width > 1) {
    // Round caps and joins, as GDI gives wide pens made by CreatePen.
    AddExtPen(handle, gdi::PsGeometric | std::uint32_t(style), width, color);
  } else {
    TRecordBytes r(rec::CreatePen);
    r.U32(handle).U32(std::uint32_t(style)).I32(width).I32(0).U32(color.ColorRef());
    Add(std::move(r).Take());
  }
  return handle;
}

// The width is at least 1 here, whereas CreatePen() lets 0 through.
std::uint32_t TEmfWriter::CreateGeometricPen(std::int32_t width, TEmfColor color, TEmfLineJoin join,
                                             TEmfLineCap cap) {
  const std::uint32_t handle = NewHandle();
  AddExtPen(handle, gdi::PsGeometric | std::uint32_t(join) | std::uint32_t(cap), std::max(width, 1), color);
  return handle;
}

// The handle must already come from NewHandle(); this only writes the record.
void TEmfWriter::AddExtPen(std::uint32_t handle, std::uint32_t style, std::int32_t width, TEmfColor color) {
  TRecordBytes r(rec::ExtCreatePen);
  r.U32(handle).U32(0).U32(0).U32(0).U32(0);  // no pattern bitmap
  r.U32(style).U32(std::uint32_t(width)).U32(gdi::BsSolid);
  r.U32(color.ColorRef()).U32(0).U32(0);  // hatch, no custom dashes
  Add(std::move(r).Take());
}

std::uint32_t TEmfWriter::CreateSolidBrush(TEmfColor color) {
  const std::uint32_t handle = NewHandle();
  TRecordBytes r(rec::CreateBrushIndirect);
  r.U32(handle).U32(gdi::BsSolid).U32(color.ColorRef()).U32(0);
  Add(std::move(r).Take());
  return handle;
}

std::uint32_t TEmfWriter::CreateHatchBrush(TEmfHatch hatch, TEmfColor color) {
  const std::uint32_t handle = NewHandle();
  TRecordBytes r(rec::CreateBrushIndirect);
  r.U32(handle).U32(gdi::BsHatched).U32(color.ColorRef()).U32(std::uint32_t(hatch));
  Add(std::move(r).Take());
  return handle;
}

// Escapement is written twice, the second time as the orientation, so that the letters turn
// together with the baseline.
std::uint32_t TEmfWriter::CreateFont(const TEmfLogFont& font) {
  const std::uint32_t handle = NewHandle();
  TRecordBytes r(rec::ExtCreateFontIndirectW);
  r.U32(handle);
  // LOGFONTW
  r.I32(font.Height).I32(0).I32(font.Escapement).I32(font.Escapement).I32(font.Weight);
  r.U8(font.Italic ? 1 : 0).U8(0).U8(0).U8(font.Charset);
  // Default precisions and pitch.
  r.U8(0).U8(0).U8(font.Smoothed ? kAntialiasedQuality : std::uint8_t(gdi::NonAntialiasedQuality)).U8(0);
  // Cut to 31 units so that the 32-unit field ends in a zero. The 64-unit field after it carries
  // the same name again, followed by 100 zero bytes.
  const std::u16string_view face = std::u16string_view(font.FaceName).substr(0, 31);
  r.Utf16(face, 32);
  // The rest of the extended form GDI's own recorder writes (full name,
  // style, version, vendor, culture, PANOSE), left empty.
  r.Utf16(face, 64).Zeros(64 + 16 + 4 + 4 + 10 + 2);
  Add(std::move(r).Take());
  return handle;
}

void TEmfWriter::SelectObject(std::uint32_t handle) {
  // A set high bit marks a stock object, which is never created here and so is not looked up.
  if (!(handle & 0x80000000u) && !IsLive(handle)) throw std::invalid_argument("EMF writer: unknown handle");
  AddSimple(rec::SelectObject, {std::int32_t(handle)});
}

// Stock handles fail here, unlike in SelectObject(). The index is free from now on, and the next
// object created may receive it.
void TEmfWriter::DeleteObject(std::uint32_t handle) {
  if (handle == 0 || !IsLive(handle)) throw std::invalid_argument("EMF writer: unknown handle");
  FHandleUsed[handle] = false;
  AddSimple(rec::DeleteObject, {std::int32_t(handle)});
}

void TEmfWriter::SetTextColor(TEmfColor color) { AddSimple(rec::SetTextColor, {std::int32_t(color.ColorRef())}); }

void TEmfWriter::SetBackgroundTransparent(bool transparent) {
  AddSimple(rec::SetBkMode, {std::int32_t(transparent ? gdi::Transparent : gdi::Opaque)});
}

void TEmfWriter::SetTextAlign(std::uint32_t flags) { AddSimple(rec::SetTextAlign, {std::int32_t(flags)}); }

void TEmfWriter::SetPolyFillMode(TEmfFillMode mode) { AddSimple(rec::SetPolyFillMode, {std::int32_t(mode)}); }

// Expects ordered edges, hence Normalised() in the callers. While Left is greater than Right
// nothing has been drawn, which is how StrokePath() and Header() recognise an empty picture.
void TEmfWriter::Grow(const TRect& logical) {
  FDrawn.Left = std::min(FDrawn.Left, logical.Left);
  FDrawn.Top = std::min(FDrawn.Top, logical.Top);
  FDrawn.Right = std::max(FDrawn.Right, logical.Right);
  FDrawn.Bottom = std::max(FDrawn.Bottom, logical.Bottom);
}

TRect TEmfWriter::DeviceBounds(const TRect& logical) const {
  // Inclusive device pixels, widened by one for pens, clamped to the picture
  // since nothing outside it is seen.
  const double sx = double(FSetup.WidthPx) / FSetup.LogicalWidth;
  const double sy = double(FSetup.HeightPx) / FSetup.LogicalHeight;
  // Clamping happens on the double, before the conversion, so far-off coordinates cannot overflow
  // the integer. At half a pixel per unit, logical 101 to 301 gives 50.5 to 150.5 and is stored as
  // 49 to 152.
  auto clampX = [&](double v) { return std::int32_t(std::clamp(v, 0.0, double(FSetup.WidthPx - 1))); };
  auto clampY = [&](double v) { return std::int32_t(std::clamp(v, 0.0, double(FSetup.HeightPx - 1))); };
  return {clampX(std::floor(logical.Left * sx) - 1), clampY(std::floor(logical.Top * sy) - 1),
          clampX(std::ceil(logical.Right * sx) + 1), clampY(std::ceil(logical.Bottom * sy) + 1)};
}

// Parts too short to draw are left out by the callers: GDI rejects a record
// holding one, and dropping it loses nothing visible.
void TEmfWriter::PolyRecord(std::uint32_t type16, std::uint32_t type32,
                            const std::vector<const std::vector<TPoint>*>& parts, bool countParts) {
  // No record is written when every part was too short.
  if (parts.empty()) return;
  TRect box = EmptyPixelRect;
  std::size_t total = 0;
  for (const auto* part : parts) {
    total += part->size();
    for (const TPoint& p : *part)
      box = {std::min(box.Left, p.X), std::min(box.Top, p.Y), std::max(box.Right, p.X), std::max(box.Bottom, p.Y)};
  }
  Grow(box);
  const bool small = FitsInt16(parts);
  TRecordBytes r(small ? type16 : type32);
  // 32 bytes cover type, size, bounds and both counts; then come 4 per part and 4 or 8 per point.
  r.Reserve(32 + parts.size() * 4 + total * (small ? 4 : 8));
  r.Rect(DeviceBounds(box));
  // The record order is fixed: number of parts, total points, the size of each part, then all
  // points in one sequence. A single polyline has only the total.
  if (countParts) r.U32(std::uint32_t(parts.size()));
  r.U32(std::uint32_t(total));
  if (countParts)
    for (const auto* part : parts) r.U32(std::uint32_t(part->size()));
  for (const auto* part : parts)
    for (const TPoint& p : *part) {
      if (small)
        r.I16(std::int16_t(p.X)).I16(std::int16_t(p.Y));
      else
        r.I32(p.X).I32(p.Y);
    }
  Add(std::move(r).Take());
}

void TEmfWriter::PolyPolygon(const std::vector<std::vector<TPoint>>& rings) {
  PolyRecord(rec::PolyPolygon16, rec::PolyPolygon, Drawable(rings), true);
}

void TEmfWriter::Polyline(const std::vector<TPoint>& points) {
  if (points.size() >= 2) PolyRecord(rec::Polyline16, rec::Polyline, {&points}, false);
}

void TEmfWriter::PolyPolyline(const std::vector<std::vector<TPoint>>& lines) {
  PolyRecord(rec::PolyPolyline16, rec::PolyPolyline, Drawable(lines), true);
}

void TEmfWriter::Rectangle(const TRect& box) {
  // Only the tracked extent is put in order; the record keeps the corners as the caller gave them.
  Grow(Normalised(box));
  TRecordBytes r(rec::Rectangle);
  r.Rect(box);
  Add(std::move(r).Take());
}

void TEmfWriter::Ellipse(const TRect& box) {
  Grow(Normalised(box));
  TRecordBytes r(rec::Ellipse);
  r.Rect(box);
  Add(std::move(r).Take());
}

void TEmfWriter::Marker(TPoint centre, std::int32_t size, TEmfMarker shape) {
  size = std::max(size, 1);
  // The far edge is counted from the near one, so odd sizes keep their full extent: size 5 at
  // centre 10 spans 8 to 13, where adding half on both sides would give 8 to 12.
  const std::int32_t half = size / 2;
  const TRect box{centre.X - half, centre.Y - half, centre.X - half + size, centre.Y - half + size};
  if (shape == TEmfMarker::Circle)
    Ellipse(box);
  else
    Rectangle(box);
}

// Empty text writes nothing, even when advances are given. Advances are counted per UTF-16 unit,
// so a surrogate pair needs two. After a label, FDrawn covers at least the whole picture.
void TEmfWriter::TextOut(TPoint reference, std::u16string_view text, std::span<const std::int32_t> advances) {
  if (text.empty()) return;
  if (!advances.empty() && advances.size() != text.size())
    throw std::invalid_argument("EMF writer: one advance per character");
  // The writer knows no font metrics: the label's bounds are the whole picture.
  Grow({0, 0, FSetup.LogicalWidth, FSetup.LogicalHeight});
  TRecordBytes r(rec::ExtTextOutW);
  r.Rect(DeviceBounds(FDrawn));
  // Scales from logical units to 0.01 mm, which GDI records for compatible-mode text.
  r.U32(kGraphicsCompatible).F32(float(FrameWidth() / FSetup.LogicalWidth));
  r.F32(float(FrameHeight() / FSetup.LogicalHeight));
  // The string follows the fixed part directly: 8 bytes of type and size, 16 of bounds, 12 of mode
  // and scales, and 40 of text fields. Any field added before it moves this offset.
  constexpr std::uint32_t kStringOffset = 76;
  // Rounded up so that the advances start on a four-byte boundary: 5 units take 10 bytes, padded
  // to 12, which puts the advances at 88. An offset of 0 stands for no advances.
  const std::size_t stringBytes = (text.size() * 2 + 3) / 4 * 4;
  const auto dxOffset = std::uint32_t(advances.empty() ? 0 : kStringOffset + stringBytes);
  r.I32(reference.X).I32(reference.Y).U32(std::uint32_t(text.size())).U32(kStringOffset);
  r.U32(0).Rect({0, 0, -1, -1}).U32(dxOffset);  // no options, no clipping rectangle
  r.Utf16(text, text.size()).Zeros(stringBytes - text.size() * 2);
  for (std::int32_t dx : advances) r.I32(dx);
  Add(std::move(r).Take());
}

void TEmfWriter::BeginPath() { AddSimple(rec::BeginPath, {}); }

void TEmfWriter::EndPath() { AddSimple(rec::EndPath, {}); }

// With nothing drawn yet the bounds are the inverted rectangle 0, 0, -1, -1.
void TEmfWriter::StrokePath() {
  // The path holds what was drawn into it, so its bounds are within what
  // was drawn so far.
  TRecordBytes r(rec::StrokePath);
  r.Rect(FDrawn.Left > FDrawn.Right ? TRect{0, 0, -1, -1} : DeviceBounds(FDrawn));
  Add(std::move(r).Take());
}

// The frame in 0.01 mm: the picture's pixels at the device's pixel size.
double TEmfWriter::FrameWidth() const {
  return double(FSetup.WidthPx) * FSetup.Device.WidthMm * 100 / FSetup.Device.WidthPx;
}

double TEmfWriter::FrameHeight() const {
  return double(FSetup.HeightPx) * FSetup.Device.HeightMm * 100 / FSetup.Device.HeightPx;
}

// Reads the final state of FBody, FRecords, FHandleUsed and FDrawn, so it must run after the last
// record is added and before Finish() clears them.
std::vector<std::uint8_t> TEmfWriter::Header() const {
  const TEmfDevice& d = FSetup.Device;
  // Leaves out the terminator the compiler appends, while the zeros written in the literal count
  // as part of the text.
  const std::size_t descriptionUnits = sizeof(kDescription) / sizeof(char16_t) - 1;
  const std::size_t eofSize = 20;
  TRecordBytes r(rec::Header);
  const bool empty = FDrawn.Left > FDrawn.Right;
  r.Rect(empty ? TRect{0, 0, -1, -1} : DeviceBounds(FDrawn));
  r.Rect({0, 0, RoundToInt(FrameWidth()), RoundToInt(FrameHeight())});
  // Repeats the padding of Take(), because the file size is written before this record is
  // finished. The two have to agree, and eofSize has to match the record built in Finish().
  const std::size_t headerSize = (kHeaderSize + descriptionUnits * 2 + 3) / 4 * 4;
  const std::size_t total = headerSize + FBody.size() + eofSize;
  if (total > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("EMF picture too large");
  // The two extra records are the header itself and the end record, neither of which passes
  // through Add().
  r.U32(kSignature).U32(0x10000).U32(std::uint32_t(total)).U32(FRecords + 2);
  // The table never shrinks on deletion, so this is the highest number of slots in use at once,
  // index 0 included.
  r.U32(std::uint32_t(FHandleUsed.size()));  // nHandles (16 bits) and the reserved 16 bits
  r.U32(std::uint32_t(descriptionUnits)).U32(kHeaderSize).U32(0);
  r.I32(d.WidthPx).I32(d.HeightPx).I32(d.WidthMm).I32(d.HeightMm);
  r.U32(0).U32(0).U32(0);  // no pixel format, no OpenGL
  r.I32(d.WidthMm * 1000).I32(d.HeightMm * 1000);
  r.Utf16(std::u16string_view(kDescription, descriptionUnits), descriptionUnits);
  return std::move(r).Take();
}

std::vector<std::uint8_t> TEmfWriter::Finish() {
  std::vector<std::uint8_t> file = Header();
  file.insert(file.end(), FBody.begin(), FBody.end());
  TRecordBytes eof(rec::Eof);
  eof.U32(0).U32(16).U32(20);  // no palette; the size of this record last
  const std::vector<std::uint8_t> end = std::move(eof).Take();
  file.insert(file.end(), end.begin(), end.end());
  FBody.clear();
  FRecords = 0;
  // Slot 0 stays marked as used, which keeps NewHandle() starting at 1; handles given out earlier
  // are no longer live.
  FHandleUsed.assign(1, true);
  FDrawn = EmptyPixelRect;
  return file;
}

}  // namespace orvix::emf
