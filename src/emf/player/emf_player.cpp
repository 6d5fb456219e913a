#include "emf/player/emf_player.h"

#include "emf/player/emf_playback.h"

namespace orvix::emf {

namespace {

struct TPainterSaved {
  QPainter& Painter;
  explicit TPainterSaved(QPainter& painter) : Painter(painter) { Painter.save(); }
  ~TPainterSaved() { Painter.restore(); }
};

}  // namespace

void play(QPainter& painter, const TEmfPicture& picture, const QRectF& target, const TEmfPlayOptions& options) {
  // An area holding the whole target culls nothing.
  play(painter, picture, target, target, options);
}

void play(QPainter& painter, const TEmfPicture& picture, const QRectF& target, const QRectF& area,
          const TEmfPlayOptions& options) {
  if (!painter.isActive() || !target.isValid() || area.isEmpty()) return;
  TPainterSaved saved(painter);
  try {
    TEmfPlayback playback(painter, picture, target, options);
    if (!area.contains(target)) playback.CullTo(area);
    playback.Run();
  } catch (...) {
    // Out of memory for a huge path or region: the picture ends where it failed.
  }
}

TEmfPlay::TEmfPlay(std::shared_ptr<const TEmfPicture> picture, const QRectF& target, const QRectF& area,
                   const TEmfPlayOptions& options)
    : FPicture(std::move(picture)), FTarget(target), FArea(area), FOptions(options) {
  FDone = !FPicture || !target.isValid() || area.isEmpty();
}

TEmfPlay::~TEmfPlay() = default;

bool TEmfPlay::Resume(QPainter& painter, TClock::time_point deadline) {
  if (FDone || !painter.isActive()) return FDone;
  TPainterSaved saved(painter);
  try {
    if (!FPlayback) {
      FPlayback = std::make_unique<TEmfPlayback>(painter, *FPicture, FTarget, FOptions);
      // A picture shown whole needs no record bounds, nor their cost before the first frame.
      if (!FArea.contains(FTarget)) FPlayback->CullTo(FArea);
    } else {
      FPlayback->Attach(painter);
    }
    FDone = FPlayback->Run(deadline);
  } catch (...) {
    FDone = true;  // as play(): the picture ends where it failed
  }
  if (FDone) FPlayback.reset();
  return FDone;
}

}  // namespace orvix::emf
