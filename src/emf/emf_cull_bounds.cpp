// Where each drawing record of a picture can paint, found by following the
// state that decides how far it paints: the selected pen and font, the text
// alignment, the current position, saved states and paths.

#include "emf/emf_cull_bounds.h"

#include "emf/emf_record_effects.h"
#include "emf/emf_records.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>

namespace orvix::emf {

namespace {

// As the player: deeper SAVEDC nesting is ignored.
constexpr std::size_t kMaxSavedStates = 4096;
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

// How the index treats each record type, from the record table; types the
// list never holds play.
using TCullTable = std::array<TEmfCull, rec::kMaxType + 1>;
constexpr TCullTable MakeCullTable() {
  TCullTable t{};
#define ORVIX_EMF_RECORD(Name, TArgs, Decode, Step, Cull) t[rec::Name] = TEmfCull::Cull;
#include "emf/emf_record_list.h"
  return t;
}
constexpr TCullTable kCull = MakeCullTable();


bool Bounded(TEmfCull cull) { return cull != TEmfCull::Plays && cull != TEmfCull::Remaps; }

// The points each family draws through, added to `g`; false when the record
// draws nothing.
bool AddPointRun(const TEmfDisplayList& list, std::size_t first, std::size_t count, TGrow& g) {
  for (std::size_t i = first; i < first + count; ++i) g.Add(list.Points[i].X, list.Points[i].Y);
  return count > 0;
}
bool AddCorners(const TEmfRect& r, TGrow& g) {
  g.Add(r.Left, r.Top), g.Add(r.Right, r.Bottom);
  return true;
}
bool AddPoints(const TEmfDisplayList& list, const TEmfPointSpan& s, TGrow& g) {
  return AddPointRun(list, s.First, s.Count, g);
}
bool AddPoints(const TEmfDisplayList& list, const TEmfPolyPolyArgs& p, TGrow& g) {
  std::size_t total = 0;
  for (std::uint32_t i = 0; i < p.Parts; ++i) total += list.PartSizes[p.FirstSize + i];
  AddPointRun(list, p.FirstPoint, total, g);
  return true;
}
bool AddPoints(const TEmfDisplayList&, const TEmfPointArgs& p, TGrow& g) {
  g.Add(p.Point.X, p.Point.Y);
  return true;
}
bool AddPoints(const TEmfDisplayList&, const TEmfPixelArgs& p, TGrow& g) {
  g.Add(p.Point.X, p.Point.Y);
  return true;
}
bool AddPoints(const TEmfDisplayList&, const TEmfRectArgs& r, TGrow& g) { return AddCorners(r.Box, g); }
bool AddPoints(const TEmfDisplayList&, const TEmfRoundRectArgs& r, TGrow& g) { return AddCorners(r.Box, g); }
bool AddPoints(const TEmfDisplayList&, const TEmfArcArgs& r, TGrow& g) { return AddCorners(r.Box, g); }
// The destination (origin and extent) of a transfer placed in logical units.
bool AddPoints(const TEmfDisplayList&, const TEmfBlt& b, TGrow& g) {
  g.Add(b.Dest.Left, b.Dest.Top), g.Add(double(b.Dest.Left) + b.Dest.Right, double(b.Dest.Top) + b.Dest.Bottom);
  return true;
}
// PLGBLT's parallelogram: its three corners and the fourth that completes it,
// in double, as far corners need more than an int.
bool AddParallelogram(const TEmfPoint (&p)[3], TGrow& g) {
  for (const TEmfPoint& corner : p) g.Add(corner.X, corner.Y);
  g.Add(double(p[1].X) + p[2].X - p[0].X, double(p[1].Y) + p[2].Y - p[0].Y);
  return true;
}

// A path's records play together or not at all: what a record adds to the
// path shows only through the record that strokes or fills it. So every
// record of a bracket whose path is only stroked or filled gets the box
// of the whole bracket, the stroking record too; a bracket with a record
// it cannot bound, or whose path is used otherwise (a clip, widened), plays.
struct TBracket {
  bool Open = true;  // between BEGINPATH and ENDPATH
  std::vector<TEmfRecordBox> Records;
  TGrow Box;
  float Reach = 0, PixelReach = 0;
};

// Follows the records and finds each drawing record's box.
class TBoundsWalk {
 public:
  explicit TBoundsWalk(const TEmfDisplayList& list) : FList(list) {}

  // Finds the box of record `index`, when it has one, and follows the state it changes.
  void Step(std::uint32_t index) {
    const TEmfOp& op = FList.Ops()[index];
    TGrow g;
    float reach = 0, pixels = 0, grow = 0;
    const bool drawing = Bounds(op, g, grow, reach) && !g.Empty();
    if (drawing && CullOf(op.Type) == TEmfCull::Text)
      pixels = float(ArgsOf<rec::ExtTextOutW>(FList, op).Text.size() + 2) * 2;
    const TEmfRecordBox record{index, drawing ? g.Grown(grow) : TEmfBox{}, reach, pixels};
    if (FBracket) Bracket(op, drawing, record);
    else if (drawing) FOut.push_back(record);
    Follow(op);
  }

  // The boxes found, in record order.
  std::vector<TEmfRecordBox> Take() && {
    std::sort(FOut.begin(), FOut.end(), [](const TEmfRecordBox& a, const TEmfRecordBox& b) { return a.Op < b.Op; });
    return std::move(FOut);
  }

 private:
  // The points of an op of family `TArgs`, bounded as the table says.
  template <typename TArgs>
  bool AddArgs(const TEmfOp& op, TEmfCull cull, TGrow& g, float& grow, float& reach) const {
    if constexpr (std::is_same_v<TArgs, TEmfText>) {
      grow = 0;
      return TextBounds(FList.Args<TEmfText>(op), g, reach);
    } else if constexpr (requires(const TEmfDisplayList& l, const TArgs& a, TGrow& out) { AddPoints(l, a, out); }) {
      if (cull == TEmfCull::Exact) reach = grow = 0;
      if (cull == TEmfCull::PenFromPosition && !FromPosition(g)) return false;
      if constexpr (std::is_same_v<TArgs, TEmfBlt>)
        if (op.Type == rec::PlgBlt) return AddParallelogram(FList.Args<TEmfBlt>(op).Corners, g);
      return AddPoints(FList, FList.Args<TArgs>(op), g);
    } else {
      return false;  // a family the index cannot bound: the record plays
    }
  }

  using TBoundsOf = bool (TBoundsWalk::*)(const TEmfOp&, TEmfCull, TGrow&, float&, float&) const;
  static const std::array<TBoundsOf, rec::kMaxType + 1>& BoundsTable() {
    static const std::array<TBoundsOf, rec::kMaxType + 1> table = [] {
      std::array<TBoundsOf, rec::kMaxType + 1> t{};
#define ORVIX_EMF_RECORD(Name, TArgs, Decode, Step, Cull) \
  if (Bounded(TEmfCull::Cull)) t[rec::Name] = &TBoundsWalk::AddArgs<TArgs>;
#include "emf/emf_record_list.h"
      return t;
    }();
    return table;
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
    const TBoundsOf bounds = op.Type < BoundsTable().size() ? BoundsTable()[op.Type] : nullptr;
    if (!bounds) return false;
    reach = grow = PenReach();
    return (this->*bounds)(op, CullOf(op.Type), g, grow, reach);
  }

  // A box around the reference that holds the string whatever its alignment:
  // a character and a half per em along the line (the given advances when
  // they say more), two ems more for overhangs, two ems up and down; a turned
  // string gets the square that holds every angle.
  bool TextBounds(const TEmfText& t, TGrow& g, float& reach) const {
    if (FState.TextAlign & gdi::TaUpdateCp) return false;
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
    const TEmfStateChange change = StateChange(FList, op);
    switch (change.Move) {
      case TEmfMove::None: break;
      case TEmfMove::To: MoveTo(change.To); break;
      case TEmfMove::Lost: FState.PositionKnown = false; break;
      case TEmfMove::Text:
        if (FState.TextAlign & gdi::TaUpdateCp) FState.PositionKnown = false;
        break;
    }
    switch (change.Object) {
      case TEmfObjectChange::None: break;
      case TEmfObjectChange::Defines: FObjects[change.Handle] = *change.Defined; break;
      case TEmfObjectChange::Selects: Select(change.Handle); break;
      // A selected object stays in use.
      case TEmfObjectChange::Deletes: FObjects.erase(change.Handle); break;
    }
    if (change.TextAlign) FState.TextAlign = *change.TextAlign;
    if (change.MiterLimit) FState.MiterLimit = std::max(double(*change.MiterLimit), 0.0);
    if (change.Stack == TEmfStackChange::Saves && FSaved.size() < kMaxSavedStates) FSaved.push_back(FState);
    if (change.Stack == TEmfStackChange::Restores) Restore(change.RestoreLevel);
    if (change.Path == TEmfPathChange::Begins) FBracket.emplace();
    if (change.Path == TEmfPathChange::Ends && FBracket) {
      if (op.Type == rec::AbortPath) FBracket.reset();
      else FBracket->Open = false;
    }
  }

  void Bracket(const TEmfOp& op, bool drawing, const TEmfRecordBox& record) {
    TBracket& b = *FBracket;
    const TEmfCull cull = CullOf(op.Type);
    if (cull == TEmfCull::Remaps) {
      FBracket.reset();  // the boxes of one bracket must share a mapping
    } else if (drawing) {
      if (!b.Open) return FOut.push_back(record);  // drawn after the path is closed, not into it
      b.Records.push_back(record);
      b.Box.Add(record.Box.Left, record.Box.Top), b.Box.Add(record.Box.Right, record.Box.Bottom);
      b.Reach = std::max(b.Reach, record.Reach), b.PixelReach = std::max(b.PixelReach, record.PixelReach);
    } else if (b.Open && (Bounded(cull) || op.Type == rec::PolyDraw || op.Type == rec::ArcTo || op.Type == rec::AngleArc)) {
      FBracket.reset();  // drawn into the path without a known box
    } else if (!b.Open && (op.Type == rec::StrokePath || op.Type == rec::FillPath || op.Type == rec::StrokeAndFillPath)) {
      UsePath(op.Type, record.Op);
    } else if (!b.Open && op.Type >= rec::BeginPath && op.Type <= rec::SelectClipPath) {
      FBracket.reset();  // widened, flattened, closed again or made the clip
    }
  }

  // Record `index` of `type` strokes or fills the bracket's path.
  void UsePath(std::uint32_t type, std::uint32_t index) {
    TBracket& b = *FBracket;
    if (!b.Box.Empty()) {
      const float pen = type == rec::FillPath ? 0 : PenReach();
      const TEmfBox box = b.Box.Grown(pen);
      const float reach = std::max(b.Reach, pen);
      for (TEmfRecordBox r : b.Records) FOut.push_back({r.Op, box, reach, b.PixelReach});
      FOut.push_back({index, box, reach, b.PixelReach});
    }
    FBracket.reset();
  }

  const TEmfDisplayList& FList;
  TTrack FState;
  std::vector<TTrack> FSaved;
  std::unordered_map<std::uint32_t, TEmfObject> FObjects;
  std::optional<TBracket> FBracket;
  std::vector<TEmfRecordBox> FOut;
};


}  // namespace

TEmfCull CullOf(std::uint32_t type) { return type < kCull.size() ? kCull[type] : TEmfCull::Plays; }

std::vector<TEmfRecordBox> RecordBoxes(const TEmfDisplayList& list) {
  TBoundsWalk walk(list);
  for (std::uint32_t i = 0; i < list.Ops().size(); ++i) walk.Step(i);
  return std::move(walk).Take();
}

}  // namespace orvix::emf
