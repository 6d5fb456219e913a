// The playback engine's walk over the display list and its dispatch through
// the record table.

#include "emf/player/emf_playback.h"

#include "emf/emf_record_effects.h"
#include "emf/emf_record_table.h"
#include "emf/player/stock_objects.h"

#include <algorithm>
#include <type_traits>

namespace orvix::emf {

TEmfPlayback::TEmfPlayback(QPainter& painter, const TEmfPicture& picture, const QRectF& target,
                           const TEmfPlayOptions& options)
    : FPainter(&painter), FPicture(picture), FList(picture.List()), FOptions(options), FClip(painter, target) {
  FObjects.resize(std::max<std::size_t>(picture.Header().Handles, 1));
  FDc.Pen = &StockPen(gdi::BlackPen);
  FDc.Brush = &StockBrush(gdi::WhiteBrush);
  FDc.Font = &StockFont(gdi::SystemFont);
  InitialTransform(target);
  UpdateTransform();
  ApplyPainterState();
}

void TEmfPlayback::ApplyPainterState() {
  FPaint.Attach(*FPainter);
  FClip.Attach(*FPainter);
  FPainter->setRenderHint(QPainter::Antialiasing, FOptions.Antialias);
  FPainter->setRenderHint(QPainter::SmoothPixmapTransform, false);
  FPainter->setRenderHint(QPainter::TextAntialiasing, FOptions.Antialias);
}

void TEmfPlayback::Attach(QPainter& painter) {
  FPainter = &painter;
  ApplyPainterState();
  if (FDc.HasClip || FDc.HasMeta) FClip.Apply(FDc);
}

bool TEmfPlayback::Run(TClock::time_point deadline) {
  // The clock is read every few records: a record costs far less than a slice.
  constexpr unsigned kRecordsPerClockRead = 16;
  const std::vector<TEmfOp>& ops = FList.Ops();
  const std::uint32_t count = std::uint32_t(ops.size());
  const TStepTable& steps = Steps();
  unsigned untilClock = kRecordsPerClockRead;
  while (FNext < count) {
    if (FCull) StartSpan();
    const std::uint32_t i = FNext++;
    const TEmfOp& op = ops[i];
    // A record passed over still moves the current position.
    if (!FCulling || !FCull->Cullable(i) || Visible(i))
      steps[op.Type](*this, op);  // the parser keeps only types of the table
    else
      PassOver(op);
    FollowPosition(op);
    if (--untilClock == 0) {
      untilClock = kRecordsPerClockRead;
      if (deadline != TClock::time_point::max() && TClock::now() >= deadline) break;
    }
  }
  return FNext >= count;
}

void TEmfPlayback::FollowPosition(const TEmfOp& op) {
  // Steps draw from the position and leave moving it to the records' table;
  // those that move it by what they draw (arcs, POLYDRAW, text) set it themselves.
  const TEmfStateChange change = StateChange(FList, op);
  if (change.Move == TEmfMove::To) FDc.Position = QPointF(change.To.X, change.To.Y);
}

// Calls the step with what it takes: the arguments, the record type and the
// arguments, or for a family without arguments the type or nothing.
template <typename TArgs, auto Step>
void TEmfPlayback::Play(TEmfPlayback& playback, const TEmfOp& op) {
  using TMember = decltype(Step);
  if constexpr (std::is_invocable_v<TMember, TEmfPlayback&, const TArgs&>) {
    (playback.*Step)(playback.FList.Args<TArgs>(op));
  } else if constexpr (std::is_invocable_v<TMember, TEmfPlayback&, std::uint32_t, const TArgs&>) {
    (playback.*Step)(op.Type, playback.FList.Args<TArgs>(op));
  } else {
    static_assert(std::is_empty_v<TArgs>, "the step of a family with arguments must take them");
    if constexpr (std::is_invocable_v<TMember, TEmfPlayback&, std::uint32_t>) (playback.*Step)(op.Type);
    else (playback.*Step)();
  }
}

const TEmfPlayback::TStepTable& TEmfPlayback::Steps() {
  static const TStepTable table = [] {
    // A type outside the table plays as nothing rather than through a null entry.
    TStepTable t;
    t.fill([](TEmfPlayback&, const TEmfOp&) {});
#define ORVIX_EMF_RECORD(Name, TArgs, Decode, Step, Cull) t[rec::Name] = &Play<TArgs, &TEmfPlayback::Step>;
#include "emf/emf_record_list.h"
    return t;
  }();
  return table;
}

}  // namespace orvix::emf
