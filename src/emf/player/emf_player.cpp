#include "emf/player/emf_player.h"

#include <QPainter>

namespace orvix::emf {

void play(QPainter&, const TEmfPicture&, const QRectF&, const TEmfPlayOptions&) {}

}  // namespace orvix::emf
