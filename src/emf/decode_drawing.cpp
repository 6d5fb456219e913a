// Decoders of state records, shapes and point arrays.

#include "emf/emf_records.h"
#include "emf/record_decoders.h"

#include <array>
#include <bit>

namespace orvix::emf {

namespace {

// Number of 32-bit arguments after type and size, per fixed-argument record.
constexpr std::array<std::uint8_t, rec::kMaxType + 1> MakeIntCounts() {
  std::array<std::uint8_t, rec::kMaxType + 1> n{};
  using namespace rec;
  for (auto t : {SetMapMode, SetBkMode, SetPolyFillMode, SetRop2, SetStretchBltMode, SetTextAlign, SetTextColor,
                 SetBkColor, SetArcDirection, SelectClipPath, RestoreDC, SetLayout})
    n[t] = 1;
  for (auto t : {SetWindowExtEx, SetWindowOrgEx, SetViewportExtEx, SetViewportOrgEx, SetBrushOrgEx, OffsetClipRgn,
                 MoveToEx, LineTo})
    n[t] = 2;
  n[SetPixelV] = 3;
  for (auto t : {ExcludeClipRect, IntersectClipRect, Ellipse, Rectangle, ScaleViewportExtEx, ScaleWindowExtEx}) n[t] = 4;
  n[RoundRect] = 6;
  for (auto t : {Arc, Chord, Pie, ArcTo}) n[t] = 8;
  return n;
}
constexpr auto kIntCounts = MakeIntCounts();

bool Is16Bit(std::uint32_t type) { return type >= rec::PolyBezier16 && type <= rec::PolyDraw16; }

// The 32-bit record type that a 16-bit point record stands for.
std::uint32_t Wide(std::uint32_t type) {
  switch (type) {
    case rec::PolyBezier16: return rec::PolyBezier;
    case rec::Polygon16: return rec::Polygon;
    case rec::Polyline16: return rec::Polyline;
    case rec::PolyBezierTo16: return rec::PolyBezierTo;
    case rec::PolylineTo16: return rec::PolylineTo;
    case rec::PolyPolyline16: return rec::PolyPolyline;
    case rec::PolyPolygon16: return rec::PolyPolygon;
    case rec::PolyDraw16: return rec::PolyDraw;
    default: return type;
  }
}

// Appends `count` points stored at `offset` in 16- or 32-bit form; the caller
// has checked that they lie inside the record.
void AppendPoints(TEmfDisplayList& list, const TRecordReader& r, std::size_t offset, std::size_t count, bool narrow) {
  if (count == 0) return;
  const std::uint8_t* p = r.At(offset);
  if (narrow) {
    for (std::size_t i = 0; i < count; ++i, p += 4) {
      std::int16_t xy[2];
      std::memcpy(xy, p, 4);
      list.Points.push_back({xy[0], xy[1]});
    }
  } else {
    const std::size_t first = list.Points.size();
    list.Points.resize(first + count);
    std::memcpy(static_cast<void*>(list.Points.data() + first), p, count * 8);
  }
}

}  // namespace

bool DecodeFixedInts(TDecodeContext& c) {
  std::size_t n = kIntCounts[c.Type];
  if (!c.Record.Has(8, n, 4)) return false;
  std::uint32_t first = std::uint32_t(c.List.Ints.size());
  c.List.Ints.resize(first + n);
  std::memcpy(c.List.Ints.data() + first, c.Record.At(8), n * 4);
  c.List.Ops.push_back({c.Type, first, std::uint32_t(n)});
  return true;
}

bool DecodeNoArgs(TDecodeContext& c) {
  c.List.Ops.push_back({c.Type, 0, 0});
  return true;
}

bool DecodeTransform(TDecodeContext& c) {
  TEmfXForm x;
  std::uint32_t mode = gdi::MwtSet;
  if (!c.Record.XForm(8, x)) return false;
  if (c.Type == rec::ModifyWorldTransform && !c.Record.U32(32, mode)) return false;
  c.List.Ops.push_back({c.Type, std::uint32_t(c.List.XForms.size()), mode});
  c.List.XForms.push_back(x);
  return true;
}

bool DecodeMiterLimit(TDecodeContext& c) {
  std::uint32_t raw = 0;
  if (!c.Record.U32(8, raw)) return false;
  // Stored as an integer by some writers and as a float by others; a float
  // of at least 1.0 has a bit pattern no sane integer limit reaches.
  float limit = raw >= 0x3F800000u ? std::bit_cast<float>(raw) : float(raw);
  c.List.Ops.push_back({c.Type, std::uint32_t(c.List.XForms.size()), 0});
  c.List.XForms.push_back({limit, 0, 0, 0, 0, 0});
  return true;
}

bool DecodeAngleArc(TDecodeContext& c) {
  TEmfPoint centre;
  std::uint32_t radius = 0;
  float start = 0, sweep = 0;
  if (!c.Record.Point(8, centre) || !c.Record.U32(16, radius) || !c.Record.F32(20, start) || !c.Record.F32(24, sweep))
    return false;
  // Centre and radius as ints, angles as a transform slot.
  c.List.Ops.push_back({c.Type, std::uint32_t(c.List.XForms.size()), 0});
  c.List.XForms.push_back({float(centre.X), float(centre.Y), float(radius), start, sweep, 0});
  return true;
}

bool DecodePoly(TDecodeContext& c) {
  bool narrow = Is16Bit(c.Type);
  std::uint32_t count = 0;
  if (!c.Record.U32(24, count) || !c.Record.Has(28, count, narrow ? 4 : 8)) return false;
  std::uint32_t first = std::uint32_t(c.List.Points.size());
  AppendPoints(c.List, c.Record, 28, count, narrow);
  c.List.Ops.push_back({Wide(c.Type), first, count});
  return true;
}

bool DecodePolyPoly(TDecodeContext& c) {
  bool narrow = Is16Bit(c.Type);
  std::uint32_t polys = 0, total = 0;
  if (!c.Record.U32(24, polys) || !c.Record.U32(28, total) || !c.Record.Has(32, polys, 4)) return false;
  std::size_t pointsAt = 32 + std::size_t(polys) * 4;
  if (!c.Record.Has(pointsAt, total, narrow ? 4 : 8)) return false;
  std::uint64_t sum = 0;
  for (std::uint32_t i = 0; i < polys; ++i) {
    std::uint32_t n = 0;
    c.Record.U32(32 + i * 4, n);
    sum += n;
  }
  if (sum != total) return false;
  std::uint32_t arg = std::uint32_t(c.List.Ints.size());
  c.List.Ints.push_back(std::int32_t(c.List.Points.size()));
  std::size_t at = c.List.Ints.size();
  c.List.Ints.resize(at + polys);
  std::memcpy(c.List.Ints.data() + at, c.Record.At(32), std::size_t(polys) * 4);
  AppendPoints(c.List, c.Record, pointsAt, total, narrow);
  c.List.Ops.push_back({Wide(c.Type), arg, polys});
  return true;
}

bool DecodePolyDraw(TDecodeContext& c) {
  bool narrow = Is16Bit(c.Type);
  std::uint32_t count = 0;
  if (!c.Record.U32(24, count) || !c.Record.Has(28, count, narrow ? 4 : 8)) return false;
  std::size_t typesAt = 28 + std::size_t(count) * (narrow ? 4 : 8);
  if (!c.Record.Has(typesAt, count)) return false;
  // Ints[Arg] = first point, Ints[Arg+1..] = one point type per point.
  std::uint32_t arg = std::uint32_t(c.List.Ints.size());
  c.List.Ints.push_back(std::int32_t(c.List.Points.size()));
  for (std::uint32_t i = 0; i < count; ++i) c.List.Ints.push_back(*c.Record.At(typesAt + i));
  AppendPoints(c.List, c.Record, 28, count, narrow);
  c.List.Ops.push_back({rec::PolyDraw, arg, count});
  return true;
}

}  // namespace orvix::emf
