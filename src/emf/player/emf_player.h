#pragma once
// Plays a parsed enhanced metafile onto a QPainter the way GDI's
// PlayEnhMetaFile does: the picture's frame is stretched onto the target
// rectangle and the records are drawn with GDI's semantics, aliased, leaving
// untouched what the picture does not paint.

#include "emf/emf_picture.h"

#include <QRectF>

class QPainter;

namespace orvix::emf {

// Options of playback.
struct TEmfPlayOptions {
  bool Antialias = false;  // GDI draws aliased; smooth output on request only
};

// Draws `picture` stretched into `target` (painter coordinates). The painter's
// state is restored afterwards. Never throws for anything in the picture.
void play(QPainter& painter, const TEmfPicture& picture, const QRectF& target, const TEmfPlayOptions& options = {});

}  // namespace orvix::emf
