#pragma once
// The clip the picture sets, kept on top of the clip the caller gave the painter.

#include "emf/player/dc_state.h"

#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QRegion>

#include <cstdint>

namespace orvix::emf {

// Puts the DC's clip and meta regions on the painter under the caller's own
// clip, and does the region arithmetic of the clip records. The regions
// themselves stay in the DC state, which SAVEDC copies.
class TClipState {
 public:
  // `target`: where the picture is drawn on `painter`.
  TClipState(const QPainter& painter, const QRectF& target);

  // Goes on with `painter`, whose clip becomes the caller's.
  void Attach(QPainter& painter);
  // Sets the clip of `dc` on the painter.
  void Apply(const TDcState& dc);
  // GDI's region combination of the clip of `dc` with `region`, then applied.
  void Combine(TDcState& dc, const QRegion& region, std::uint32_t mode);
  // Moves the clip of `dc` by `by` painter pixels, then applies it.
  void Offset(TDcState& dc, QPointF by);
  // The area `path` covers under the fill mode, cut to what can show.
  QRegion PathRegion(const QPainterPath& path, std::uint32_t polyFillMode) const;

 private:
  QPainter* FPainter = nullptr;
  // Clip of the caller, kept under every clip the picture sets.
  bool FCallerClipped = false;
  QPainterPath FCallerClip;
  // Painter area that paths are cut to before they become regions: what the
  // device can show, with room around it for later clip offsets.
  QRectF FRegionBound;
};

}  // namespace orvix::emf
