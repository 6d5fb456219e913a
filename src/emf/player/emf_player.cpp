#include "emf/player/emf_player.h"

#include "emf/player/emf_playback.h"

namespace orvix::emf {

void play(QPainter& painter, const TEmfPicture& picture, const QRectF& target, const TEmfPlayOptions& options) {
  if (!painter.isActive() || !target.isValid()) return;
  painter.save();
  try {
    TEmfPlayback(painter, picture, target, options).Run();
  } catch (...) {
    // Out of memory for a huge path or region: the picture ends where it failed.
  }
  painter.restore();
}

}  // namespace orvix::emf
