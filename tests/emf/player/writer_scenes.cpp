#include "writer_scenes.h"

#include "emf/writer/emf_writer.h"
#include "emf/writer/flat_to_picture.h"
#include "emf/label_text.h"

#include <cmath>
#include <string>

namespace orvix::test {
namespace {

using emf::TEmfColor;
using emf::TEmfWriter;
using emf::TFlatToPicture;

// A regular polygon around a flat centre, counter-clockwise.
std::vector<TFlatPoint> Star(TFlatPoint c, double outer, double inner, int tips) {
  std::vector<TFlatPoint> ring;
  for (int i = 0; i < 2 * tips; ++i) {
    const double r = i % 2 ? inner : outer;
    const double a = M_PI / 2 + M_PI * i / tips;
    ring.push_back({c.X + r * std::cos(a), c.Y + r * std::sin(a)});
  }
  return ring;
}

std::vector<TFlatPoint> Box(double l, double t, double r, double b) { return {{l, t}, {r, t}, {r, b}, {l, b}}; }

// Areas, lines and point markers over a 400 x 300 km extent, as a map layer
// holds them; `resolution` decides between 16- and 32-bit records.
std::vector<std::uint8_t> Shapes(std::int32_t resolution) {
  const TFlatToPicture map({500000, 6400000, 900000, 6100000}, resolution);
  TEmfWriter w(map.Setup());
  auto ring = [&](const std::vector<TFlatPoint>& p) { return map.ToLogical(p); };
  const std::int32_t px = std::int32_t(std::lround(map.LogicalWidth() / 1920.0));  // one device pixel

  const auto border = w.CreatePen(emf::TEmfPenStyle::Solid, 0, {40, 40, 40});
  const auto field = w.CreateSolidBrush({200, 230, 170});
  w.SelectObject(border);
  w.SelectObject(field);
  // A district with a lake cut out (alternate fill leaves the hole open).
  w.PolyPolygon({ring(Box(520000, 6380000, 700000, 6220000)), ring(Box(580000, 6330000, 640000, 6270000))});
  // Two overlapping rings drawn with the winding rule: the overlap is filled.
  const auto water = w.CreateSolidBrush({120, 170, 230});
  w.SelectObject(water);
  w.SetPolyFillMode(emf::TEmfFillMode::Winding);
  w.PolyPolygon({ring(Box(720000, 6380000, 820000, 6300000)), ring(Box(760000, 6340000, 880000, 6240000))});
  w.SetPolyFillMode(emf::TEmfFillMode::Alternate);
  w.PolyPolygon({ring(Star({800000, 6170000}, 60000, 25000, 5))});
  const auto hatch = w.CreateHatchBrush(emf::TEmfHatch::DiagonalCross, {160, 60, 40});
  w.SelectObject(hatch);
  w.PolyPolygon({ring(Box(530000, 6200000, 690000, 6120000))});

  // Roads: a hairline, a wide solid line, a thin and a wide dashed line.
  const struct {
    emf::TEmfPenStyle style;
    std::int32_t width;
    TEmfColor colour;
    double y;
  } roads[] = {{emf::TEmfPenStyle::Solid, 0, {0, 0, 0}, 6390000},
               {emf::TEmfPenStyle::Solid, 5 * px, {200, 40, 40}, 6230000},
               {emf::TEmfPenStyle::Dash, 0, {40, 40, 160}, 6210000},
               {emf::TEmfPenStyle::Dash, 4 * px, {40, 120, 40}, 6130000}};
  for (const auto& road : roads) {
    const auto pen = w.CreatePen(road.style, road.width, road.colour);
    w.SelectObject(pen);
    w.Polyline(map.ToLogical({{510000, road.y}, {650000, road.y - 20000}, {890000, road.y + 5000}}));
    w.SelectObject(border);
    w.DeleteObject(pen);
  }
  const auto river = w.CreatePen(emf::TEmfPenStyle::Solid, 2 * px, {30, 90, 200});
  w.SelectObject(river);
  w.PolyPolyline({map.ToLogical({{600000, 6110000}, {620000, 6160000}, {610000, 6200000}}),
                  map.ToLogical({{850000, 6390000}, {870000, 6300000}})});

  // Settlements: round and square markers.
  w.SelectObject(border);
  const auto town = w.CreateSolidBrush({250, 220, 40});
  w.SelectObject(town);
  for (int i = 0; i < 6; ++i) {
    const TPoint at = map.ToLogical(TFlatPoint{540000.0 + i * 25000, 6150000.0 + (i % 2) * 15000});
    w.Marker(at, 20 * px, i % 2 ? emf::TEmfMarker::Square : emf::TEmfMarker::Circle);
  }
  w.SelectObject(emf::stock::kNullBrush);
  w.Rectangle({px, px, map.LogicalWidth() - px, map.LogicalHeight() - px});
  return w.Finish();
}

// Cyrillic labels with the alignments, weights, slants and rotations the
// packer gives place names.
std::vector<std::uint8_t> Labels() {
  const TFlatToPicture map({0, 300, 400, 0}, 30000);
  TEmfWriter w(map.Setup());
  const double unit = map.Scale();  // logical units per flat unit
  const auto pen = w.CreatePen(emf::TEmfPenStyle::Solid, 0, {150, 150, 150});
  const auto brush = w.CreateSolidBrush({235, 235, 220});
  w.SelectObject(pen);
  w.SelectObject(brush);
  w.PolyPolygon({map.ToLogical(Box(20, 280, 380, 20))});

  const struct {
    const char* text;
    TFlatPoint at;
    double height;
    std::int32_t weight;
    bool italic;
    std::int32_t escapement;
    std::uint32_t align;
    TEmfColor colour;
  } labels[] = {
      {"Москва", {40, 250}, 24, 700, false, 0, emf::text_align::kLeft | emf::text_align::kTop, {0, 0, 0}},
      {"р. Ока", {200, 200}, 18, 400, true, 0, emf::text_align::kCenter | emf::text_align::kBaseline, {20, 60, 200}},
      {"Тверская обл.", {360, 150}, 16, 400, false, 0, emf::text_align::kRight | emf::text_align::kBottom, {120, 0, 0}},
      {"Волга", {60, 120}, 20, 700, false, 300, emf::text_align::kLeft | emf::text_align::kBaseline, {0, 90, 0}},
      {"ЁЖЩЫЭЮЯ ёжщыэюя 123", {40, 60}, 14, 400, false, 0, emf::text_align::kLeft | emf::text_align::kBaseline, {0, 0, 0}},
  };
  for (const auto& l : labels) {
    emf::TEmfLogFont font;
    font.Height = -std::int32_t(std::lround(l.height * unit));
    font.Weight = l.weight;
    font.Italic = l.italic;
    font.Escapement = l.escapement;
    const auto handle = w.CreateFont(font);
    w.SelectObject(handle);
    w.SetTextColor(l.colour);
    w.SetTextAlign(l.align);
    w.TextOut(map.ToLogical(l.at), emf::Utf16FromUtf8(l.text));
    // Mark the reference point so that alignment errors show.
    w.Marker(map.ToLogical(l.at), std::int32_t(std::lround(2 * unit)), emf::TEmfMarker::Square);
    w.DeleteObject(handle);
  }
  // A Windows-1251 label, as the packed map stores texts.
  emf::TEmfLogFont font;
  font.Height = -std::int32_t(std::lround(16 * unit));
  const auto handle = w.CreateFont(font);
  w.SelectObject(handle);
  w.SetTextColor({80, 0, 120});
  w.SetTextAlign(emf::text_align::kLeft | emf::text_align::kTop);
  w.TextOut(map.ToLogical(TFlatPoint{220, 110}), emf::Utf16FromCp1251("\xD1\xEC\xEE\xEB\xE5\xED\xF1\xEA"));
  // Letters spread along a river with fixed advances, as spaced labels are set.
  const std::u16string spaced = u"Кама";
  const std::vector<std::int32_t> advances(spaced.size(), std::int32_t(std::lround(22 * unit)));
  w.SetTextColor({20, 60, 200});
  w.TextOut(map.ToLogical(TFlatPoint{220, 280}), spaced, advances);
  return w.Finish();
}

}  // namespace

std::vector<WriterScene> WriterScenes() {
  return {{"writer_shapes16", Shapes(30000), false},
          {"writer_shapes32", Shapes(200000), false},
          {"writer_labels", Labels(), true}};
}

}  // namespace orvix::test
