#include "tools/orvix/label_placement.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <algorithm>
#include <cmath>
#include <future>
#include <map>
#include <numbers>
#include <numeric>
#include <optional>
#include <unordered_map>

#include "document/map_viewer_layer.h"
#include "document/shape_measures.h"
#include "emf/label_text.h"
#include "geometry/flat_rect.h"
#include "tools/orvix/label_anchors.h"
#include "tools/orvix/label_grids.h"
#include "tools/orvix/label_metrics.h"
#include "tools/orvix/parallel_chunks.h"

namespace orvix::tool {
namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using TBgPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using TBox = bg::model::box<TBgPoint>;

// Room left free around every label, in pixels.
constexpr double kPadding = 2;
// Where along a line its label is tried, as shares of its length.
constexpr double kLineShares[] = {0.5, 0.35, 0.65, 0.2, 0.8, 0.1, 0.9};
// Labels of a line's pieces with one name keep this far apart (pixels).
constexpr double kSameNameApart = 250;
// Line and outline segments are avoided only while there are not more than these.
constexpr size_t kMaxSegments = 20'000'000;

enum class TKind { Point, Line, Area };

// What a candidate's tests against all that stays put during one placement
// (the map's edge, markers, lines, the area's outline) say. They are made
// for many labels at once on every core; only the test against the labels
// taken before is left to the greedy pass, so the choice is the same
// whatever the number of threads.
enum class TFixed : uint8_t { Unknown, Blocked, Overflowing, Crossing, Clear };
// Labels whose fixed tests are made together, while the block before is chosen.
constexpr size_t kBlockLabels = 16384;

// A label asked for: its size in pixels is the same at every scale.
struct TWanted {
  uint32_t Layer = 0, Style = 0;
  size_t Feature = 0;
  const TShapeRecord* Shape = nullptr;
  TKind Kind = TKind::Point;
  uint64_t Owner = 0;  // the feature, as its markers know it
  std::u16string Text;
  const TLayerStyle* Font = nullptr;  // the style the text is measured in, at FontSize
  double Rim = 0, MarkerRadius = 0;  // pixels
  double FontSize = 0, Angle = 0;
  TFlatRect Box;  // pixels about the baseline's origin, turned by Angle: what the label covers
  double Width = 0;  // pixels along the baseline
  std::vector<TFlatPoint> Anchors;   // the point; the area's pole; points along the line
  int32_t Last = -1;                 // the candidate placed at the previous scale, -1 none
  TFlatRect LastBox;                 // where it was placed then
};

struct TMarker {
  TFlatPoint At;
  double Radius = 0;  // style pixels
  uint64_t Owner = 0;
  bool WithLabel = false;  // drawn only where its label is placed
};

bool IsPoint(const TShapeRecord& shape) { return shape.Kind() == skPoint || shape.Kind() == skMultiPoint; }

std::vector<TFlatPoint> MarkerPoints(const TShapeRecord& shape) {
  if (shape.Kind() == skPoint) return {ShapeBoundsCenter(&shape)};
  const auto& set = static_cast<const TPointSetShape&>(shape);
  return {set.Points, set.Points + std::max(set.NumPoints, 0)};
}

// Shifts of an area label from its pole, in label widths and heights,
// nearest first (the pole itself is tried before them).
const std::vector<std::pair<double, double>>& AreaOffsets() {
  static const std::vector<std::pair<double, double>> offsets = [] {
    std::vector<std::pair<double, double>> o;
    for (double dx = -0.75; dx <= 0.75; dx += 0.25)
      for (double dy = -3; dy <= 3; dy += 0.6)
        if (std::abs(dx) > 1e-9 || std::abs(dy) > 1e-9) o.push_back({dx, dy});
    std::stable_sort(o.begin(), o.end(), [](const auto& a, const auto& b) {
      return std::hypot(a.first * 4, a.second) < std::hypot(b.first * 4, b.second);
    });
    return o;
  }();
  return offsets;
}

// The bounds of the text's box turned about its baseline's origin (Y up).
TFlatRect TurnedBox(const TTextExtent& e, double degrees) {
  if (degrees == 0) return {0, e.Ascent, e.Width, -e.Descent};
  const double a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
  TFlatRect r{INFINITY, -INFINITY, -INFINITY, INFINITY};
  for (const double x : {0.0, e.Width})
    for (const double y : {-e.Descent, e.Ascent}) {
      const double tx = x * c - y * s, ty = x * s + y * c;
      r.Left = std::min(r.Left, tx), r.Right = std::max(r.Right, tx);
      r.Bottom = std::min(r.Bottom, ty), r.Top = std::max(r.Top, ty);
    }
  return r;
}

// Trims blanks and control characters, as object texts are.
std::u16string LabelText(const std::string& utf8) {
  std::u16string text = emf::Utf16FromUtf8(utf8);
  const auto blank = [](char16_t c) { return c <= u' '; };
  while (!text.empty() && blank(text.back())) text.pop_back();
  const auto first = std::find_if_not(text.begin(), text.end(), blank);
  return {first, text.end()};
}

double Distance2(const TFlatPoint& p, const TFlatRect& r) {
  const double dx = std::max({r.Left - p.X, 0.0, p.X - r.Right});
  const double dy = std::max({r.Bottom - p.Y, 0.0, p.Y - r.Top});
  return dx * dx + dy * dy;
}

TBox Box(const TFlatRect& r) { return {{r.Left, r.Bottom}, {r.Right, r.Top}}; }
TFlatRect Grown(const TFlatRect& r, double by) { return {r.Left - by, r.Top + by, r.Right + by, r.Bottom - by}; }
}  // namespace

struct TLabelPlacer::TData {
  TFlatRect Extent;
  std::vector<TWanted> Wanted;  // in placement order
  std::vector<TMarker> Markers;
  double LargestMarker = 0;
  std::vector<std::pair<TFlatPoint, TFlatPoint>> Segments;
  std::vector<uint32_t> SegmentLayers;  // the layer of each segment
  std::vector<TLabelLayer> Layers;
  bgi::rtree<std::pair<TBox, uint32_t>, bgi::rstar<16>> SegmentIndex;

  // Per scale.
  double Pixel = 1, MarkerPixel = 1;
  std::vector<char> Shown;  // per layer: whether the scale is in its range
  // Per marker in MarkerCells' order: drawn at this scale whatever is placed
  // (`Fixed`, which the tests made ahead on every thread see), or since its
  // label was placed (`Placed`, which the choice one after another sees).
  std::vector<char> FixedOn, PlacedOn;
  std::vector<uint32_t> CellOf;  // a marker's place in MarkerCells' order
  bool AllOn = true;             // every layer shown and every marker fixed: no need to ask the two above
  double WidestGap = 0;        // the farthest a point label lies from its point, in pixels
  // The markers of each feature whose markers show only with its label.
  std::unordered_map<uint64_t, std::pair<uint32_t, uint32_t>> LabelMarkers;
  bool MarkersFree(const TWanted& w, bool near) const;
  void TurnMarkersOn(const TWanted& w);
  std::unique_ptr<TTakenGrid> Taken;  // label boxes with their rims
  std::unique_ptr<TTakenGrid> Inked;  // the letters' boxes alone
  std::unique_ptr<TMarkerGrid> MarkerCells;
  std::vector<TMarker> CellMarkers;  // Markers in MarkerCells' order: those of a cell side by side
  // Where line labels of each layer and text are, so that a river cut into
  // many features is not named at every piece.
  std::map<std::pair<uint32_t, std::u16string>, std::vector<TFlatPoint>> LineNames;
  bool NamedNearby(const TWanted& w, const TFlatRect& box) const;

  void GatherObstacles(const std::vector<TLabelLayer>& layers);
  void GatherWanted(const std::vector<TLabelLayer>& layers);
  TWanted MakeWanted(uint32_t layer, const TLabelLayer& l, const TLabelRequest& request, std::u16string text) const;
  size_t CandidateCount(const TWanted& w) const;
  TFlatRect Candidate(const TWanted& w, size_t k) const;
  // `placed`: the markers turned on with their labels, else the fixed ones.
  bool MarkerHit(const TFlatRect& r, bool placed = false) const;
  bool NearerToAnother(const TWanted& w, const TFlatRect& r, bool placed = false) const;
  bool PlacedMarkersBlock(const TWanted& w, const TFlatRect& box) const;
  bool CrossesLines(const TFlatRect& r) const;
  // The fixed tests of the candidates of `w`, by candidate index.
  TFixed FixedTest(const TWanted& w, size_t k) const;
  void FixedTests(const TWanted& w, TFixed* out) const;
  bool FitsWithoutRim(const TWanted& w) const;
  TFlatRect ShrunkBox(const TWanted& w) const;
  std::vector<char> Shrunk;  // per label: placed in its last box, as ShrunkBox
  static size_t Tried(const TWanted& w, size_t n);
  std::optional<size_t> Choose(const TWanted& w, const TFixed* fixed) const;
  // A block of labels (indexes into Wanted) with their fixed tests.
  struct TBlock {
    std::vector<size_t> Labels, Offsets;
    std::vector<TFixed> Fixed;
  };
  void MakeBlock(TBlock& block) const;
  void PlaceKind(bool kept, size_t limit, size_t& placed, std::vector<int32_t>& chosen,
                 const std::function<void(size_t)>& step, size_t& done);
  // Within the map (a box of no numbers is not).
  bool Inside(const TFlatRect& r) const {
    return r.Left >= Extent.Left && r.Right <= Extent.Right && r.Bottom >= Extent.Bottom && r.Top <= Extent.Top;
  }
};

// Every layer's markers, and its lines' and outlines' segments.
void TLabelPlacer::TData::GatherObstacles(const std::vector<TLabelLayer>& layers) {
  std::vector<std::pair<TBox, uint32_t>> segmentEntries;
  for (size_t i = 0; i < layers.size(); ++i) {
    const TLabelLayer& l = layers[i];
    if (!l.Look) continue;
    for (size_t k = 0; k < l.Content->Features.size(); ++k) {
      const TDrawnFeature& f = l.Content->Features[k];
      const uint64_t owner = (uint64_t(i) << 40) | k;
      if (IsPoint(*f.Shape)) {
        const double r = l.Look->Styles[f.Style].MarkerSize / 2;
        LargestMarker = std::max(LargestMarker, r);
        const auto first = uint32_t(Markers.size());
        for (const TFlatPoint& p : MarkerPoints(*f.Shape)) Markers.push_back({p, r, owner, MarkersWithLabels(l)});
        if (MarkersWithLabels(l)) LabelMarkers[owner] = {first, uint32_t(Markers.size())};
      } else if (f.Shape->Kind() == skPolyLine || f.Shape->Kind() == skPolygon) {
        for (const auto& part : ShapeParts(static_cast<const TPolyShape&>(*f.Shape)))
          for (size_t n = 1; n < part.size() && Segments.size() < kMaxSegments; ++n) {
            const TFlatPoint &a = part[n - 1], &b = part[n];
            segmentEntries.push_back({TBox({std::min(a.X, b.X), std::min(a.Y, b.Y)}, {std::max(a.X, b.X), std::max(a.Y, b.Y)}),
                                      uint32_t(Segments.size())});
            Segments.push_back({a, b});
            SegmentLayers.push_back(uint32_t(i));
          }
      }
    }
  }
  // Built in one go: packing is much faster than inserting, and queries better.
  if (Segments.size() < kMaxSegments) SegmentIndex = decltype(SegmentIndex)(segmentEntries);
  else Segments.clear(), SegmentLayers.clear();
}

// The labels asked for, in the order they are placed. Texts and anchors
// are found on every thread; the texts are measured here, one after another,
// through the fonts' caches.
void TLabelPlacer::TData::GatherWanted(const std::vector<TLabelLayer>& layers) {
  std::vector<size_t> layerOrder;
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i].Look && layers[i].Look->Labels) layerOrder.push_back(i);
  std::stable_sort(layerOrder.begin(), layerOrder.end(),
                   [&](size_t a, size_t b) { return layers[a].Look->LabelRank < layers[b].Look->LabelRank; });
  std::vector<std::pair<uint32_t, size_t>> asked;  // layer, label
  for (const size_t i : layerOrder) {
    const std::vector<TLabelRequest>& labels = layers[i].Content->Labels;
    std::vector<size_t> order(labels.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return labels[a].Priority > labels[b].Priority; });
    for (const size_t k : order) asked.push_back({uint32_t(i), k});
  }
  Wanted.resize(asked.size());
  ParallelChunks(asked.size(), 1024, [&](size_t from, size_t to) {
    for (size_t n = from; n < to; ++n) {
      const auto [layer, k] = asked[n];
      if (std::u16string text = LabelText(layers[layer].Content->Labels[k].Text); !text.empty())
        Wanted[n] = MakeWanted(layer, layers[layer], layers[layer].Content->Labels[k], std::move(text));
    }
  });
  std::vector<std::pair<uint32_t, size_t>>().swap(asked);
  std::erase_if(Wanted, [](const TWanted& w) { return w.Text.empty(); });
  Wanted.shrink_to_fit();
  // Only the extent is kept: the advances of every label asked for would be
  // most of the placer's memory, and drawing lays the glyphs out itself.
  for (TWanted& w : Wanted) {
    const TTextExtent e = MeasureLabel(w.Text, *w.Font, w.FontSize);
    w.Box = TurnedBox(e, w.Angle), w.Width = e.Width;
  }
}

// A label with where on its feature it may go, not yet measured.
TWanted TLabelPlacer::TData::MakeWanted(uint32_t layer, const TLabelLayer& l, const TLabelRequest& request,
                                        std::u16string text) const {
  const TDrawnFeature& f = l.Content->Features[request.Feature];
  TWanted w;
  w.Text = std::move(text);
  w.Layer = layer, w.Style = f.Style, w.Shape = f.Shape, w.Feature = request.Feature;
  w.Owner = (uint64_t(layer) << 40) | request.Feature;
  const TLayerStyle& style = l.Look->Styles[f.Style];
  w.Font = &style;
  // Sizes from the data are kept to half pixels, so that a picture needs few fonts.
  w.FontSize = std::isfinite(request.Size) && request.Size > 0 ? std::round(std::clamp(request.Size, 1.0, 200.0) * 2) / 2
                                                                 : style.FontSize;
  w.Angle = std::isfinite(request.Angle) ? std::remainder(request.Angle, 360.0) : 0;
  w.Rim = kPadding + (style.Halo ? style.HaloWidth : 0);
  w.MarkerRadius = style.MarkerSize / 2;
  if (IsPoint(*f.Shape)) {
    w.Kind = TKind::Point;
    const std::vector<TFlatPoint> points = MarkerPoints(*f.Shape);
    if (!points.empty()) w.Anchors = {points.front()};
  } else if (f.Shape->Kind() == skPolygon) {
    w.Kind = TKind::Area;
    w.Anchors = {AreaPole(static_cast<const TPolyShape&>(*f.Shape), Extent).Point};
  } else if (f.Shape->Kind() == skPolyLine) {
    w.Kind = TKind::Line;
    w.Anchors = PointsAlongLine(static_cast<const TPolyShape&>(*f.Shape), kLineShares);
  }
  if (w.Anchors.empty()) w.Anchors = {ShapeBoundsCenter(f.Shape)};
  return w;
}

size_t TLabelPlacer::TData::CandidateCount(const TWanted& w) const {
  switch (w.Kind) {
    case TKind::Point: return 8;
    case TKind::Line: return w.Anchors.size() * 2;
    case TKind::Area: return 1 + AreaOffsets().size();
  }
  return 0;
}

// The k-th box for the label (without its rim), the same screen offset from
// its anchor at every scale.
TFlatRect TLabelPlacer::TData::Candidate(const TWanted& w, size_t k) const {
  const double px = Pixel;
  const double width = (w.Box.Right - w.Box.Left) * px, h = (w.Box.Top - w.Box.Bottom) * px;
  TFlatPoint c;  // bottom-left corner
  const TFlatPoint& at = w.Anchors[w.Kind == TKind::Line ? k / 2 : 0];
  switch (w.Kind) {
    case TKind::Point: {
      // Clear of the own marker, with the padding around the label; the usual
      // order of map makers: right, its corners, left, its corners, above, below.
      const double gap = (w.MarkerRadius * MarkerPixel / px + 1 + w.Rim) * px;
      const TFlatPoint corners[] = {{at.X + gap, at.Y - h / 2},       {at.X + gap, at.Y + gap},
                                    {at.X + gap, at.Y - gap - h},     {at.X - gap - width, at.Y - h / 2},
                                    {at.X - gap - width, at.Y + gap}, {at.X - gap - width, at.Y - gap - h},
                                    {at.X - width / 2, at.Y + gap},   {at.X - width / 2, at.Y - gap - h}};
      c = corners[k];
      break;
    }
    case TKind::Line: {
      // Beside the line, above it first.
      const double gap = (1 + w.Rim) * px;
      c = {at.X - width / 2, k % 2 == 0 ? at.Y + gap : at.Y - gap - h};
      break;
    }
    case TKind::Area: {
      const auto [dx, dy] = k == 0 ? std::pair{0.0, 0.0} : AreaOffsets()[k - 1];
      c = {at.X - width / 2 + dx * width, at.Y - h / 2 + dy * h};
      break;
    }
  }
  return {c.X, c.Y + h, c.X + width, c.Y};
}

bool TLabelPlacer::TData::MarkerHit(const TFlatRect& r, bool placed) const {
  return MarkerCells->Any(Grown(r, LargestMarker * MarkerPixel), [&](uint32_t i) {
    if (!AllOn && !(placed ? PlacedOn[i] : FixedOn[i])) return false;
    const TMarker& m = CellMarkers[i];
    const double radius = m.Radius * MarkerPixel;
    return Distance2(m.At, r) < radius * radius;
  });
}

bool TLabelPlacer::TData::NearerToAnother(const TWanted& w, const TFlatRect& r, bool placed) const {
  const double own = Distance2(w.Anchors[0], r);
  return MarkerCells->Any(Grown(r, std::sqrt(own)), [&](uint32_t i) {
    return CellMarkers[i].Owner != w.Owner && (AllOn || (placed ? PlacedOn[i] : FixedOn[i])) &&
           Distance2(CellMarkers[i].At, r) < own;
  });
}

// The markers drawn only with their labels, as the labels placed so far
// turned them on: what the fixed tests could not know.
bool TLabelPlacer::TData::PlacedMarkersBlock(const TWanted& w, const TFlatRect& box) const {
  if (LabelMarkers.empty()) return false;
  return MarkerHit(Grown(box, Pixel), true) || (w.Kind == TKind::Point && NearerToAnother(w, box, true));
}

bool TLabelPlacer::TData::CrossesLines(const TFlatRect& r) const {
  if (Segments.empty()) return false;
  for (auto it = SegmentIndex.qbegin(bgi::intersects(Box(r))); it != SegmentIndex.qend(); ++it)
    if ((AllOn || Shown[SegmentLayers[it->second]]) && SegmentTouchesRect(Segments[it->second].first, Segments[it->second].second, r))
      return true;
  return false;
}

TFixed TLabelPlacer::TData::FixedTest(const TWanted& w, size_t k) const {
  const TFlatRect box = Candidate(w, k);
  if (!Inside(Grown(box, w.Rim * Pixel)) || MarkerHit(Grown(box, Pixel)) ||
      (w.Kind == TKind::Point && NearerToAnother(w, box)))
    return TFixed::Blocked;
  // An area too small for its label still gets it, centred over it, last.
  if (w.Kind == TKind::Area && !RectInsideArea(static_cast<const TPolyShape&>(*w.Shape), box))
    return PointInArea(static_cast<const TPolyShape&>(*w.Shape), FlatRectCenter(box)) ? TFixed::Overflowing
                                                                                     : TFixed::Blocked;
  return CrossesLines(box) ? TFixed::Crossing : TFixed::Clear;
}

// A label the last scale placed keeps its place when only the room around
// letters is short: scaled towards its feature, it stays within the room it
// had, so what it would overlap is at most another's padding.
bool TLabelPlacer::TData::FitsWithoutRim(const TWanted& w) const {
  const TFlatRect box = Candidate(w, size_t(w.Last));
  return Inside(box) && !MarkerHit(box) && !MarkerHit(box, true) && !Inked->Hits(box);
}

// A label the last scale placed, at this scale's size, in the box it had
// then, as near its feature as that box allows: no nearer another marker
// nor on one (markers keep or lessen their size as the scale grows), and
// on no label but those placed since.
TFlatRect TLabelPlacer::TData::ShrunkBox(const TWanted& w) const {
  const double width = (w.Box.Right - w.Box.Left) * Pixel, h = (w.Box.Top - w.Box.Bottom) * Pixel;
  const TFlatRect& last = w.LastBox;
  const TFlatPoint& at = w.Anchors[0];
  const double left = std::clamp(at.X - width / 2, last.Left, std::max(last.Left, last.Right - width));
  const double bottom = std::clamp(at.Y - h / 2, last.Bottom, std::max(last.Bottom, last.Top - h));
  return {left, bottom + h, left + width, bottom};
}

// The k-th candidate tried: the previous scale's first.
size_t TLabelPlacer::TData::Tried(const TWanted& w, size_t n) {
  return w.Last < 0 ? n : n == 0 ? size_t(w.Last) : n <= size_t(w.Last) ? n - 1 : n;
}

// In the order they are tried, up to the first clear one: the choice
// rarely looks further, and makes what it needs past it itself.
void TLabelPlacer::TData::FixedTests(const TWanted& w, TFixed* out) const {
  const size_t count = CandidateCount(w);
  std::fill(out, out + count, TFixed::Unknown);
  for (size_t n = 0; n < count; ++n) {
    const size_t k = Tried(w, n);
    if ((out[k] = FixedTest(w, k)) == TFixed::Clear) break;
  }
}

// The first free position clear of lines, else the first free one; the
// position of the previous scale is tried first.
std::optional<size_t> TLabelPlacer::TData::Choose(const TWanted& w, const TFixed* fixed) const {
  const size_t count = CandidateCount(w);
  std::optional<size_t> crossing, overflowing;
  const double rim = w.Rim * Pixel;
  for (size_t n = 0; n < count; ++n) {
    const size_t k = Tried(w, n);
    const TFixed f = fixed[k] == TFixed::Unknown ? FixedTest(w, k) : fixed[k];
    if (f == TFixed::Blocked) continue;
    const TFlatRect box = Candidate(w, k);
    if (Taken->Hits(Grown(box, rim)) || PlacedMarkersBlock(w, box)) continue;
    if (w.Kind == TKind::Line && w.Last < 0 && NamedNearby(w, box)) continue;
    if (f == TFixed::Overflowing) {
      if (!overflowing) overflowing = k;
      continue;
    }
    if (f == TFixed::Clear) return k;
    if (!crossing) crossing = k;
  }
  if (crossing || overflowing) return crossing ? crossing : overflowing;
  if (w.Last >= 0 && FitsWithoutRim(w)) return size_t(w.Last);
  return std::nullopt;
}

void TLabelPlacer::TData::MakeBlock(TBlock& block) const {
  block.Offsets.assign(1, 0);
  for (const size_t i : block.Labels) block.Offsets.push_back(block.Offsets.back() + CandidateCount(Wanted[i]));
  block.Fixed.resize(block.Offsets.back());
  ParallelChunks(block.Labels.size(), 256, [&](size_t from, size_t to) {
    for (size_t n = from; n < to; ++n) FixedTests(Wanted[block.Labels[n]], &block.Fixed[block.Offsets[n]]);
  });
}

// One pass of Place: the labels placed at the previous scale, or the others.
void TLabelPlacer::TData::PlaceKind(bool kept, size_t limit, size_t& placed, std::vector<int32_t>& chosen,
                                    const std::function<void(size_t)>& step, size_t& done) {
  std::vector<size_t> labels;
  for (size_t i = 0; i < Wanted.size(); ++i)
    if ((Wanted[i].Last >= 0) == kept && Shown[Wanted[i].Layer]) labels.push_back(i);
  const auto blockAt = [&](size_t from) {
    TBlock block;
    block.Labels.assign(labels.begin() + ptrdiff_t(from), labels.begin() + ptrdiff_t(std::min(labels.size(), from + kBlockLabels)));
    MakeBlock(block);
    return block;
  };
  std::future<TBlock> next;
  if (!labels.empty()) next = std::async(std::launch::deferred, blockAt, size_t(0));
  for (size_t from = 0; from < labels.size(); from += kBlockLabels) {
    if (!kept && placed >= limit) break;
    const TBlock block = next.get();
    if (from + kBlockLabels < labels.size()) next = std::async(std::launch::async, blockAt, from + kBlockLabels);
    for (size_t n = 0; n < block.Labels.size(); ++n) {
      const size_t i = block.Labels[n];
      const TWanted& w = Wanted[i];
      if (!kept && placed >= limit) break;
      // A marker shown with its label must land on no label placed before.
      std::optional<size_t> k;
      if (MarkersFree(w, true)) k = Choose(w, &block.Fixed[block.Offsets[n]]);
      else if (kept && MarkersFree(w, false) && FitsWithoutRim(w)) k = size_t(w.Last);
      // Kept at the larger scale whatever the room around it now.
      if (!k && kept && MarkersFree(w, false) && !Inked->Hits(ShrunkBox(w))) k = size_t(w.Last), Shrunk[i] = 1;
      if (k) {
        ++placed;
        TurnMarkersOn(w);
        chosen[i] = int32_t(*k);
        const TFlatRect box = Shrunk[i] ? ShrunkBox(w) : Candidate(w, *k);
        Taken->Add(Grown(box, w.Rim * Pixel));
        Inked->Add(box);
        if (w.Kind == TKind::Line) LineNames[{w.Layer, w.Text}].push_back(FlatRectCenter(box));
      }
      if (step && ++done % 4096 == 0) step(4096);
    }
  }
}

// A marker that shows with its label lands on no label placed before, nor
// so near one that the label would be nearer to it than to its own point
// (`near`; without it, only off the letters: a label placed at the last
// scale stays where a neighbour's label moved close by).
bool TLabelPlacer::TData::MarkersFree(const TWanted& w, bool near) const {
  if (LabelMarkers.empty()) return true;
  const auto at = LabelMarkers.find(w.Owner);
  if (at == LabelMarkers.end()) return true;
  for (uint32_t i = at->second.first; i < at->second.second; ++i) {
    const TFlatPoint& p = Markers[i].At;
    const double reach = Markers[i].Radius * MarkerPixel + (near ? (WidestGap * std::numbers::sqrt2 + 1) * Pixel : 0);
    if (Inked->Hits({p.X - reach, p.Y + reach, p.X + reach, p.Y - reach})) return false;
  }
  return true;
}

void TLabelPlacer::TData::TurnMarkersOn(const TWanted& w) {
  if (const auto at = LabelMarkers.find(w.Owner); at != LabelMarkers.end())
    for (uint32_t i = at->second.first; i < at->second.second; ++i) PlacedOn[CellOf[i]] = 1;
}

bool TLabelPlacer::TData::NamedNearby(const TWanted& w, const TFlatRect& box) const {
  const auto at = LineNames.find({w.Layer, w.Text});
  if (at == LineNames.end()) return false;
  const TFlatPoint c = FlatRectCenter(box);
  const double reach = kSameNameApart * Pixel;
  return std::any_of(at->second.begin(), at->second.end(),
                     [&](const TFlatPoint& p) { return std::hypot(p.X - c.X, p.Y - c.Y) < reach; });
}

bool MarkersWithLabels(const TLabelLayer& l) { return l.Look && l.Look->Labels && !l.Look->UnlabelledMarkers; }

TLabelPlacer::TLabelPlacer(const std::vector<TLabelLayer>& layers, const TFlatRect& extent)
    : F(std::make_unique<TData>()) {
  F->Extent = extent;
  F->Layers = layers;
  F->GatherObstacles(layers);
  F->GatherWanted(layers);
}

TLabelPlacer::~TLabelPlacer() = default;

size_t TLabelPlacer::Wanted() const { return F->Wanted.size(); }

TLabelPlan TLabelPlacer::Place(double pixel, double markerPixel, size_t limit, const std::function<void(size_t)>& step) {
  F->Pixel = pixel, F->MarkerPixel = markerPixel;
  F->Shown.clear();
  for (const TLabelLayer& l : F->Layers)
    F->Shown.push_back(TMapViewerLayer::ScaleRangeHolds(l.LowScale, l.HighScale, 1 / pixel));
  F->AllOn = std::all_of(F->Shown.begin(), F->Shown.end(), [](char s) { return s; }) && F->LabelMarkers.empty();
  F->WidestGap = 0;
  for (const TWanted& w : F->Wanted)
    if (w.Kind == TKind::Point && F->Shown[w.Layer])
      F->WidestGap = std::max(F->WidestGap, w.MarkerRadius * markerPixel / pixel + 1 + w.Rim);
  F->Taken = std::make_unique<TTakenGrid>(64 * pixel, F->Extent);
  F->Inked = std::make_unique<TTakenGrid>(64 * pixel, F->Extent);
  F->LineNames.clear();
  F->MarkerCells = std::make_unique<TMarkerGrid>(
      F->Markers.size(), [&](uint32_t i) { return F->Markers[i].At; }, std::max(16 * pixel, 4 * F->LargestMarker * markerPixel));
  F->CellMarkers.resize(F->Markers.size());
  F->FixedOn.assign(F->Markers.size(), 0), F->PlacedOn.assign(F->Markers.size(), 0);
  F->CellOf.resize(F->Markers.size());
  for (size_t n = 0; n < F->Markers.size(); ++n) {
    const TMarker& m = F->CellMarkers[n] = F->Markers[F->MarkerCells->PointAt(n)];
    F->CellOf[F->MarkerCells->PointAt(n)] = uint32_t(n);
    F->FixedOn[n] = F->Shown[m.Owner >> 40] && !m.WithLabel;
  }
  TLabelPlan plan;
  plan.Layers.resize(F->Layers.size());
  std::vector<int32_t> chosen(F->Wanted.size(), -1);
  size_t done = 0, placed = 0;
  F->Shrunk.assign(F->Wanted.size(), 0);
  // What the previous scale placed goes first, in its order; then the rest.
  for (const bool kept : {true, false}) F->PlaceKind(kept, limit, placed, chosen, step, done);
  if (step) step(done % 4096);
  // What a scale needs is made anew for the next.
  F->Taken.reset(), F->Inked.reset(), F->MarkerCells.reset();
  std::vector<TMarker>().swap(F->CellMarkers);
  std::vector<char>().swap(F->FixedOn), std::vector<char>().swap(F->PlacedOn);
  std::vector<uint32_t>().swap(F->CellOf);
  for (size_t i = 0; i < F->Wanted.size(); ++i) {
    TWanted& w = F->Wanted[i];
    w.Last = chosen[i];
    if (w.Last < 0) {
      if (F->Shown[w.Layer]) ++plan.Dropped;
      continue;
    }
    const TFlatRect box = F->Shrunk[i] ? F->ShrunkBox(w) : F->Candidate(w, size_t(w.Last));
    w.LastBox = box;
    const TFlatPoint origin{box.Left - w.Box.Left * pixel, box.Bottom - w.Box.Bottom * pixel};
    plan.Layers[w.Layer].push_back(
        {w.Style, origin, w.Text, w.Width, w.Feature, w.FontSize, w.Angle});
  }
  return plan;
}

TLabelPlan PlaceLabels(const std::vector<TLabelLayer>& layers, const TFlatRect& extent, double pixel) {
  return TLabelPlacer(layers, extent).Place(pixel, pixel);
}

}  // namespace orvix::tool
