// Bounds of drawing records, found by following the state that decides how
// far each one paints (selected pen and font, current position), and R-trees
// over them.

#include "emf/emf_cull_index.h"

#include "emf/emf_records.h"

#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <utility>

namespace orvix::emf {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using TBgPoint = bg::model::point<float, 2, bg::cs::cartesian>;
using TBgBox = bg::model::box<TBgPoint>;
using TBgValue = std::pair<TBgBox, std::uint32_t>;

struct TEmfCullIndex::TTree {
  bgi::rtree<TBgValue, bgi::rstar<16>> Tree;
};

namespace {

// As the player: deeper SAVEDC nesting is ignored.
constexpr std::size_t kMaxSavedStates = 4096;
// Runs shorter than this are searched box by box.
constexpr std::size_t kMinTreeSize = 64;
// Height of the stock fonts and of a font asking for the default height.
constexpr float kDefaultFontEm = 16;

// What decides how far the next drawing record paints.
struct TTrack {
  float PenWidth = 0;  // stock pens are one pixel wide
  bool PenMiter = false;
  double MiterLimit = 10;
  float FontEm = kDefaultFontEm;  // the widest a character is
  bool FontTurned = false;        // escapement or orientation
  std::uint32_t TextAlign = 0;
  bool PositionKnown = true;
  double X = 0, Y = 0;
};

float Down(double v) {
  const float f = float(std::clamp(v, -3e38, 3e38));
  return double(f) <= v ? f : std::nextafter(f, -std::numeric_limits<float>::infinity());
}
float Up(double v) {
  const float f = float(std::clamp(v, -3e38, 3e38));
  return double(f) >= v ? f : std::nextafter(f, std::numeric_limits<float>::infinity());
}

// Box of points in logical units, grown as points are added.
struct TGrow {
  double Left = std::numeric_limits<double>::infinity(), Top = Left;
  double Right = -Left, Bottom = -Left;
  void Add(double x, double y) {
    Left = std::min(Left, x), Right = std::max(Right, x);
    Top = std::min(Top, y), Bottom = std::max(Bottom, y);
  }
  bool Empty() const { return Right < Left; }
  TEmfBox Grown(double by) const { return {Down(Left - by), Down(Top - by), Up(Right + by), Up(Bottom + by)}; }
};

bool BreaksSpan(std::uint32_t type) {
  switch (type) {
    case rec::SetMapMode:
    case rec::SetWindowExtEx:
    case rec::SetViewportExtEx:
    case rec::ScaleWindowExtEx:
    case rec::ScaleViewportExtEx:
    case rec::SetWindowOrgEx:
    case rec::SetViewportOrgEx:
    case rec::SetWorldTransform:
    case rec::ModifyWorldTransform:
    case rec::RestoreDC: return true;
    default: return false;
  }
}

// Follows the records and finds each drawing record's box.
class TBoundsWalk {
 public:
  explicit TBoundsWalk(const TEmfDisplayList& list) : FList(list) {}

  // The box of `op`, or false when it always plays; updates the state either
  // way. `reach` is how far, in pen or font units, the record paints beyond
  // its points; `pixels` how far whatever the scale.
  bool Step(const TEmfOp& op, TEmfBox& box, float& reach, float& pixels) {
    TGrow g;
    reach = 0;
    float grow = 0;
    const bool drawing = Bounds(op, g, grow, reach);
    pixels = drawing && op.Type == rec::ExtTextOutW && op.Arg < FList.Texts.size()
                 ? float(FList.Texts[op.Arg].Text.size() + 2) * 2
                 : 0;
    Follow(op);
    if (!drawing || g.Empty()) return false;
    box = g.Grown(grow);
    return true;
  }

 private:
  const std::int32_t* Ints(const TEmfOp& op, std::size_t n) const {
    return std::size_t(op.Arg) + n <= FList.Ints.size() ? FList.Ints.data() + op.Arg : nullptr;
  }
  bool AddPoints(std::size_t first, std::size_t count, TGrow& g) const {
    if (first > FList.Points.size() || count > FList.Points.size() - first) return false;
    for (std::size_t i = first; i < first + count; ++i) g.Add(FList.Points[i].X, FList.Points[i].Y);
    return true;
  }
  float PenReach() const {
    return FState.PenMiter ? float(FState.PenWidth * (1 + std::max(FState.MiterLimit, 1.0))) : FState.PenWidth;
  }
  bool FromPosition(TGrow& g) const {
    if (!FState.PositionKnown) return false;
    g.Add(FState.X, FState.Y);
    return true;
  }

  // `grow` is what the box takes around the points, `reach` the most a record paints beyond them.
  bool Bounds(const TEmfOp& op, TGrow& g, float& grow, float& reach) const {
    if (FInPath) return false;
    reach = grow = PenReach();
    switch (op.Type) {
      case rec::Polygon:
      case rec::Polyline:
      case rec::PolyBezier: return AddPoints(op.Arg, op.Count, g);
      case rec::PolylineTo:
      case rec::PolyBezierTo: return op.Count > 0 && FromPosition(g) && AddPoints(op.Arg, op.Count, g);
      case rec::PolyPolygon:
      case rec::PolyPolyline: {
        const std::int32_t* a = Ints(op, std::size_t(op.Count) + 1);
        if (!a || a[0] < 0) return false;
        std::size_t total = 0;
        for (std::uint32_t i = 0; i < op.Count; ++i) total += std::uint32_t(a[1 + i]);
        return AddPoints(std::size_t(a[0]), total, g);
      }
      case rec::LineTo: {
        const std::int32_t* a = Ints(op, 2);
        if (!a || !FromPosition(g)) return false;
        g.Add(a[0], a[1]);
        return true;
      }
      case rec::Rectangle:
      case rec::Ellipse:
      case rec::RoundRect:
      case rec::Arc:
      case rec::Chord:
      case rec::Pie: {
        const std::int32_t* a = Ints(op, 4);
        if (!a) return false;
        g.Add(a[0], a[1]), g.Add(a[2], a[3]);
        return true;
      }
      case rec::SetPixelV: {
        const std::int32_t* a = Ints(op, 2);
        if (!a) return false;
        reach = grow = 0;
        g.Add(a[0], a[1]);
        return true;
      }
      case rec::ExtTextOutW: grow = 0; return TextBounds(op, g, reach);
      default: return false;
    }
  }

  // A box around the reference that holds the string whatever its alignment:
  // a character and a half per em along the line (the given advances when
  // they say more), two ems more for overhangs, two ems up and down; a turned
  // string gets the square that holds every angle.
  bool TextBounds(const TEmfOp& op, TGrow& g, float& reach) const {
    if (op.Arg >= FList.Texts.size() || (FState.TextAlign & gdi::TaUpdateCp)) return false;
    const TEmfText& t = FList.Texts[op.Arg];
    double advances = 0;
    for (std::int32_t d : t.Dx) advances += std::abs(double(d));
    const double em = FState.FontEm;
    const double along = std::max(advances, 1.5 * em * double(t.Text.size())) + 2 * em, across = 2 * em;
    const double x = t.Reference.X, y = t.Reference.Y;
    if (FState.FontTurned) {
      g.Add(x - along - across, y - along - across), g.Add(x + along + across, y + along + across);
    } else {
      g.Add(x - along, y - across), g.Add(x + along, y + across);
    }
    reach = Up(along + across);
    // The opaque rectangle is filled.
    if (t.Rect.Right > t.Rect.Left && t.Rect.Bottom > t.Rect.Top) g.Add(t.Rect.Left, t.Rect.Top), g.Add(t.Rect.Right, t.Rect.Bottom);
    return true;
  }

  void SelectPen(const TEmfPen& pen) {
    const bool none = (pen.Style & gdi::PsStyleMask) == gdi::PsNull;
    FState.PenWidth = none ? 0 : float(std::abs(double(pen.Width)));
    FState.PenMiter = (pen.Style & gdi::PsJoinMask) == gdi::PsJoinMiter;
  }
  void SelectFont(const TEmfFont& font) {
    // A given average width stretches the glyphs; the widest are about three times the average.
    const double em = std::max(std::abs(double(font.Height)), 3 * std::abs(double(font.Width)));
    FState.FontEm = font.Height == 0 ? std::max(kDefaultFontEm, Up(em)) : Up(em);
    FState.FontTurned = font.Escapement != 0 || font.Orientation != 0;
  }

  void Select(std::uint32_t handle) {
    if (handle & gdi::StockFlag) {
      const std::uint32_t index = handle & ~gdi::StockFlag;
      if ((index >= gdi::WhitePen && index <= gdi::NullPen) || index == gdi::DcPen) FState.PenWidth = 0, FState.PenMiter = false;
      else if (index >= gdi::OemFixedFont && index <= gdi::DefaultGuiFont) FState.FontEm = kDefaultFontEm, FState.FontTurned = false;
      return;
    }
    auto it = FObjects.find(handle);
    if (it == FObjects.end()) return;
    const TEmfObject& o = it->second;
    if (o.Type == TEmfObject::Kind::Pen && o.Index < FList.Pens.size()) SelectPen(FList.Pens[o.Index]);
    if (o.Type == TEmfObject::Kind::Font && o.Index < FList.Fonts.size()) SelectFont(FList.Fonts[o.Index]);
  }

  void Restore(std::int32_t which) {
    const std::int64_t level = which < 0 ? std::int64_t(FSaved.size()) + which : std::int64_t(which) - 1;
    if (level < 0 || level >= std::int64_t(FSaved.size())) return;
    FState = FSaved[std::size_t(level)];
    FSaved.resize(std::size_t(level));
  }

  void MoveTo(const TEmfPoint& p) { FState.PositionKnown = true, FState.X = p.X, FState.Y = p.Y; }

  void Follow(const TEmfOp& op) {
    switch (op.Type) {
      case rec::CreatePen:
      case rec::ExtCreatePen:
      case rec::CreateBrushIndirect:
      case rec::CreateMonoBrush:
      case rec::CreateDIBPatternBrushPt:
      case rec::ExtCreateFontIndirectW:
        if (op.Arg < FList.Objects.size()) FObjects[FList.Objects[op.Arg].Handle] = FList.Objects[op.Arg];
        break;
      case rec::DeleteObject: FObjects.erase(op.Arg); break;  // a selected object stays in use
      case rec::SelectObject: Select(op.Arg); break;
      case rec::SetMiterLimit:
        if (op.Arg < FList.XForms.size()) FState.MiterLimit = std::max(double(FList.XForms[op.Arg].M11), 0.0);
        break;
      case rec::SetTextAlign:
        if (const std::int32_t* a = Ints(op, 1)) FState.TextAlign = std::uint32_t(a[0]);
        break;
      case rec::SaveDC:
        if (FSaved.size() < kMaxSavedStates) FSaved.push_back(FState);
        break;
      case rec::RestoreDC:
        if (const std::int32_t* a = Ints(op, 1)) Restore(a[0]);
        break;
      case rec::BeginPath: FInPath = true; break;
      case rec::EndPath:
      case rec::AbortPath: FInPath = false; break;
      case rec::MoveToEx:
      case rec::LineTo:
        if (const std::int32_t* a = Ints(op, 2)) MoveTo({a[0], a[1]});
        break;
      case rec::PolylineTo:
        if (op.Count > 0 && std::size_t(op.Arg) + op.Count <= FList.Points.size()) MoveTo(FList.Points[op.Arg + op.Count - 1]);
        break;
      case rec::PolyBezierTo:
        if (op.Count >= 3 && std::size_t(op.Arg) + op.Count <= FList.Points.size())
          MoveTo(FList.Points[op.Arg + op.Count / 3 * 3 - 1]);
        break;
      case rec::ArcTo:
      case rec::AngleArc:
      case rec::PolyDraw: FState.PositionKnown = false; break;
      case rec::ExtTextOutW:
        if (FState.TextAlign & gdi::TaUpdateCp) FState.PositionKnown = false;
        break;
      default: break;
    }
  }

  const TEmfDisplayList& FList;
  TTrack FState;
  std::vector<TTrack> FSaved;
  std::unordered_map<std::uint32_t, TEmfObject> FObjects;
  bool FInPath = false;
};

}  // namespace

TEmfCullIndex::TEmfCullIndex(const TEmfDisplayList& list) : FBoxOf(list.Ops.size(), kNone) {
  TBoundsWalk walk(list);
  TEmfCullSpan span;
  const auto close = [&](std::uint32_t end) {
    span.Last = end;
    if (span.Last > span.First) FSpans.push_back(span);
    span = {};
    span.First = end;
  };
  for (std::uint32_t i = 0; i < list.Ops.size(); ++i) {
    const TEmfOp& op = list.Ops[i];
    if (BreaksSpan(op.Type)) close(i);
    TEmfBox box;
    float reach = 0, pixels = 0;
    if (walk.Step(op, box, reach, pixels)) {
      span.PixelReach = std::max(span.PixelReach, pixels);
      FBoxOf[i] = std::uint32_t(FBoxes.size());
      FBoxes.push_back(box);
      span.Reach = std::max(span.Reach, reach);
      span.Bounds = span.Bounds.Empty() ? box
                                        : TEmfBox{std::min(span.Bounds.Left, box.Left), std::min(span.Bounds.Top, box.Top),
                                                  std::max(span.Bounds.Right, box.Right), std::max(span.Bounds.Bottom, box.Bottom)};
    }
    if (BreaksSpan(op.Type)) close(i + 1);
  }
  close(std::uint32_t(list.Ops.size()));
}

TEmfCullIndex::~TEmfCullIndex() = default;

void TEmfCullIndex::BuildTrees() const {
  FTrees.resize(FSpans.size());
  for (std::size_t s = 0; s < FSpans.size(); ++s) {
    std::vector<TBgValue> values;
    for (std::uint32_t op = FSpans[s].First; op < FSpans[s].Last; ++op) {
      if (FBoxOf[op] == kNone) continue;
      const TEmfBox& b = FBoxes[FBoxOf[op]];
      values.emplace_back(TBgBox({b.Left, b.Top}, {b.Right, b.Bottom}), op);
    }
    if (values.size() < kMinTreeSize) continue;
    FTrees[s] = std::make_unique<TTree>(TTree{decltype(TTree::Tree)(values.begin(), values.end())});
  }
}

void TEmfCullIndex::Prepare() const {
  std::call_once(FTreesBuilt, [this] { BuildTrees(); });
}

void TEmfCullIndex::Query(std::size_t s, const TEmfBox& query, std::vector<std::uint32_t>& ops) const {
  ops.clear();
  if (s >= FSpans.size()) return;
  const TEmfCullSpan& span = FSpans[s];
  if (span.Bounds.Empty() || !query.Meets(span.Bounds)) return;
  const bool all = query.Contains(span.Bounds);
  if (!all) Prepare();
  if (all || !FTrees[s]) {
    for (std::uint32_t op = span.First; op < span.Last; ++op)
      if (FBoxOf[op] != kNone && (all || FBoxes[FBoxOf[op]].Meets(query))) ops.push_back(op);
    return;
  }
  const TBgBox q({query.Left, query.Top}, {query.Right, query.Bottom});
  FTrees[s]->Tree.query(bgi::intersects(q), boost::make_function_output_iterator([&](const TBgValue& v) { ops.push_back(v.second); }));
  std::sort(ops.begin(), ops.end());
}

}  // namespace orvix::emf
