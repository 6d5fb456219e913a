#pragma once
// Plays a parsed enhanced metafile onto a QPainter the way GDI's
// PlayEnhMetaFile does: the picture's frame is stretched onto the target
// rectangle and the records are drawn with GDI's semantics, aliased, leaving
// untouched what the picture does not paint.

#include "emf/emf_picture.h"

#include <QRectF>

#include <chrono>
#include <memory>

class QPainter;

namespace orvix::emf {

class TEmfPlayback;
class TEmfSharedPoints;

// Options of playback.
struct TEmfPlayOptions {
  bool Antialias = false;  // GDI draws aliased; smooth output on request only
  // Shared by plays of one picture onto one target into parts of it at the
  // same time (bands): big figures reaching past a part are mapped once.
  std::shared_ptr<TEmfSharedPoints> Shared;
};

// Draws `picture` stretched into `target` (painter coordinates). The painter's
// state is restored afterwards. Never throws for anything in the picture.
void play(QPainter& painter, const TEmfPicture& picture, const QRectF& target, const TEmfPlayOptions& options = {});
// As play(), drawing only the records that can paint inside `area` (painter
// coordinates): inside it the pixels are those play() draws.
void play(QPainter& painter, const TEmfPicture& picture, const QRectF& target, const QRectF& area,
          const TEmfPlayOptions& options = {});

// One play of a picture into an area, drawn in steps that each end by a
// deadline; the state reached is kept between steps.
class TEmfPlay {
 public:
  using TClock = std::chrono::steady_clock;

  TEmfPlay(std::shared_ptr<const TEmfPicture> picture, const QRectF& target, const QRectF& area,
           const TEmfPlayOptions& options = {});
  ~TEmfPlay();
  TEmfPlay(const TEmfPlay&) = delete;
  TEmfPlay& operator=(const TEmfPlay&) = delete;

  // Draws on onto `painter` (on the same device as every step before) until
  // the picture ends or `deadline` passes; true when the picture is complete.
  // The painter's state is restored afterwards.
  bool Resume(QPainter& painter, TClock::time_point deadline = TClock::time_point::max());
  bool Done() const { return FDone; }
  const QRectF& Target() const { return FTarget; }
  const QRectF& Area() const { return FArea; }

 private:
  std::shared_ptr<const TEmfPicture> FPicture;
  QRectF FTarget, FArea;
  TEmfPlayOptions FOptions;
  std::unique_ptr<TEmfPlayback> FPlayback;
  bool FDone = false;
};

}  // namespace orvix::emf
