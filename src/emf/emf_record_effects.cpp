/*
 * Works out what one stored op would do to the followed state and returns it as a value, applying
 * nothing itself. StateChange finds the op's type in a table that the record list fills at compile
 * time; the entry fetches the op's arguments as their family type, and that type picks the Change
 * overload. Where one family serves several record types, the overload tells them apart by the
 * type number. No state is kept between calls, but a result for a created object points into the
 * display list and is good only as long as that object stays there.
 */
#include "emf/emf_record_effects.h"

#include "emf/emf_record_table.h"

#include <array>

namespace orvix::emf {

namespace {

// One function per family that changes what is followed; the others change nothing.
template <typename TArgs>
TEmfStateChange Change(const TEmfDisplayList&, std::uint32_t, const TArgs&) {
  // Overload resolution prefers the plain functions below to this template, so a family without
  // one of its own lands here and reports no change. New overloads must stand above ChangeOf,
  // which looks names up where it is defined; one placed after it would be passed over and this
  // one used without any warning.
  return {};
}

// The one place that fills To; with any other Move value To is just the default point and says
// nothing about the position.
TEmfStateChange MovesTo(const TEmfPoint& to) {
  TEmfStateChange c;
  c.Move = TEmfMove::To;
  c.To = to;
  return c;
}

TEmfStateChange Moves(TEmfMove move) {
  TEmfStateChange c;
  c.Move = move;
  return c;
}

TEmfStateChange Change(const TEmfDisplayList&, std::uint32_t type, const TEmfPointArgs& a) {
  // The type test is needed because window and viewport extents and origins, the brush origin and
  // OffsetClipRgn share this family. Without it an extent of (1000, 800) would be taken for a new
  // current position.
  return type == rec::MoveToEx || type == rec::LineTo ? MovesTo(a.Point) : TEmfStateChange{};
}

// Only the -TO forms use and update the position; POLYBEZIER, POLYLINE and
// POLYGON leave it where it was. POLYBEZIERTO ends at its last whole curve.
TEmfStateChange Change(const TEmfDisplayList& list, std::uint32_t type, const TEmfPointSpan& s) {
  // An empty span has no last point, so it changes nothing; the count test also keeps the index
  // from falling before the span.
  if (type == rec::PolylineTo && s.Count > 0) return MovesTo(list.Points[s.First + s.Count - 1]);
  // Integer division drops an unfinished curve: with 8 points, 8 / 3 * 3 is 6, so the position
  // comes from First + 5, the end of the second curve. Fewer than 3 points make no curve and leave
  // the position alone.
  if (type == rec::PolyBezierTo && s.Count >= 3) return MovesTo(list.Points[s.First + s.Count / 3 * 3 - 1]);
  return {};
}

TEmfStateChange Change(const TEmfDisplayList&, std::uint32_t, const TEmfPolyDrawArgs&) {
  return Moves(TEmfMove::Lost);
}

TEmfStateChange Change(const TEmfDisplayList&, std::uint32_t type, const TEmfArcArgs&) {
  // Arc, Chord and Pie share these arguments but leave the position as it was; only ArcTo makes it
  // unknown here.
  return type == rec::ArcTo ? Moves(TEmfMove::Lost) : TEmfStateChange{};
}

TEmfStateChange Change(const TEmfDisplayList&, std::uint32_t, const TEmfAngleArcArgs&) {
  return Moves(TEmfMove::Lost);
}

TEmfStateChange Change(const TEmfDisplayList&, std::uint32_t, const TEmfText&) {
  // Reported for each string whatever the alignment, since the alignment in force is not among the
  // arguments here. The caller, which follows TextAlign, has to decide whether the position really
  // moves.
  return Moves(TEmfMove::Text);
}

// Serves pens, brushes and fonts alike. Handle is filled in for a definition too, and tells which
// table slot the object goes to.
TEmfStateChange Change(const TEmfDisplayList&, std::uint32_t, const TEmfObject& object) {
  TEmfStateChange c;
  c.Object = TEmfObjectChange::Defines;
  c.Handle = object.Handle;
  // A pointer, not a copy: it needs the arguments to be a reference into the list, and it must not
  // be used after the list is gone or its objects have moved.
  c.Defined = &object;
  return c;
}

TEmfStateChange Change(const TEmfDisplayList&, std::uint32_t type, const TEmfHandleArgs& a) {
  TEmfStateChange c;
  // Only SelectObject and DeleteObject use this family in the record list; a third type added to
  // it would be reported as a deletion unless this choice is extended.
  c.Object = type == rec::SelectObject ? TEmfObjectChange::Selects : TEmfObjectChange::Deletes;
  c.Handle = a.Handle;
  return c;
}

TEmfStateChange Change(const TEmfDisplayList&, std::uint32_t type, const TEmfValueArgs& a) {
  TEmfStateChange c;
  // Map mode, colours and other single-value records come through here too and must leave
  // TextAlign empty. The optional matters because 0 is a real alignment, different from no change.
  if (type == rec::SetTextAlign) c.TextAlign = a.Value;
  return c;
}

TEmfStateChange Change(const TEmfDisplayList&, std::uint32_t, const TEmfMiterArgs& a) {
  TEmfStateChange c;
  c.MiterLimit = a.Limit;
  return c;
}

TEmfStateChange Change(const TEmfDisplayList&, std::uint32_t, const TEmfRestoreArgs& a) {
  TEmfStateChange c;
  // The level is passed on as recorded, without a check against the number of saved states; that
  // depth is known only to whoever applies the change.
  c.Stack = TEmfStackChange::Restores;
  c.RestoreLevel = a.Level;
  return c;
}

TEmfStateChange Change(const TEmfDisplayList&, std::uint32_t type, const TEmfNoArgs&) {
  TEmfStateChange c;
  // CloseFigure, FillPath, SetMetaRgn and the other records without arguments match none of these
  // tests and come back as no change.
  if (type == rec::SaveDC) c.Stack = TEmfStackChange::Saves;
  if (type == rec::BeginPath) c.Path = TEmfPathChange::Begins;
  if (type == rec::EndPath || type == rec::AbortPath) c.Path = TEmfPathChange::Ends;
  return c;
}

using TChangeOf = TEmfStateChange (*)(const TEmfDisplayList&, const TEmfOp&);

// Gives the families one common signature, so that functions with different argument types fit in
// one table. The cast-free fetch is right only because TArgs and op.Type come from the same line
// of the record list.
template <typename TArgs>
TEmfStateChange ChangeOf(const TEmfDisplayList& list, const TEmfOp& op) {
  return Change(list, op.Type, list.Args<TArgs>(op));
}

// The list is included inside the function body, where each ORVIX_EMF_RECORD line becomes an
// assignment. Lines of ORVIX_EMF_RECORD_AS expand to nothing, so Polygon16 gets no entry: its
// records are stored as Polygon ops.
constexpr std::array<TChangeOf, rec::kMaxType + 1> MakeChangeTable() {
  // The braces set each entry to null, which is how StateChange recognises a type the list does
  // not name.
  std::array<TChangeOf, rec::kMaxType + 1> t{};
#define ORVIX_EMF_RECORD(Name, TArgs, Decode, Step, Cull) t[rec::Name] = &ChangeOf<TArgs>;
#include "emf/emf_record_list.h"
  return t;
}
// Being constexpr, the table is built by the compiler, and a listed type above kMaxType stops the
// build instead of writing past the array.
constexpr std::array<TChangeOf, rec::kMaxType + 1> kChanges = MakeChangeTable();

}  // namespace

TEmfStateChange StateChange(const TEmfDisplayList& list, const TEmfOp& op) {
  // The bound is tested before indexing: type 200 is past the 128 entries and gives null, as does
  // a type within them that has no line, such as Eof. Both yield a change that changes nothing.
  const TChangeOf change = op.Type < kChanges.size() ? kChanges[op.Type] : nullptr;
  return change ? change(list, op) : TEmfStateChange{};
}

}  // namespace orvix::emf
