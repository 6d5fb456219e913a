// Culling: which drawing records of a span can paint inside the area, and
// what a record passed over still changes.

#include "emf/player/emf_playback.h"

#include "emf/emf_record_table.h"

#include <cmath>
#include <limits>

namespace orvix::emf {

namespace {

// Pixels around the area that rounding to whole pixels, pixel-centred wide
// pens and smoothing may reach.
constexpr double kPixelMargin = 3;

float Outward(double v, bool down) {
  const float f = float(v);
  const float towards = down ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
  return (down ? double(f) <= v : double(f) >= v) ? f : std::nextafter(f, towards);
}

}  // namespace

void TEmfPlayback::CullTo(const QRectF& area) {
  FCull = &FPicture.CullIndex();
  FArea = area;
  FSpan = 0;
  FSpanEnd = 0;
  FCulling = false;
}

void TEmfPlayback::StartSpan() {
  if (FNext < FSpanEnd) return;
  const std::vector<TEmfCullSpan>& spans = FCull->Spans();
  while (FSpan < spans.size() && spans[FSpan].Last <= FNext) ++FSpan;
  FCulling = false;
  if (FSpan >= spans.size() || spans[FSpan].First > FNext) {
    FSpanEnd = FSpan < spans.size() ? spans[FSpan].First : std::uint32_t(FList.Ops().size());
    return;
  }
  const TEmfCullSpan& span = spans[FSpan];
  FSpanEnd = span.Last;
  // A rotated or sheared mapping plays whole.
  if (!AxisAligned()) return;
  const double sx = std::abs(FToDevice.m11()), sy = std::abs(FToDevice.m22());
  bool invertible = false;
  const QTransform toLogical = FToDevice.inverted(&invertible);
  if (!invertible || sx == 0 || sy == 0) return;
  const double pixels = kPixelMargin + span.PixelReach;
  const QRectF logical = toLogical.mapRect(FArea.adjusted(-pixels, -pixels, pixels, pixels));
  // Boxes hold the reach as if both axes scaled alike; a stretched mapping
  // carries pens and fonts further along its shorter axis.
  const double extra = double(span.Reach) * (std::max(sx, sy) / std::min(sx, sy) - 1);
  const TEmfBox query{Outward(logical.left() - extra, true), Outward(logical.top() - extra, true),
                      Outward(logical.right() + extra, false), Outward(logical.bottom() + extra, false)};
  if (!std::isfinite(query.Left) || !std::isfinite(query.Top) || !std::isfinite(query.Right) ||
      !std::isfinite(query.Bottom))
    return;
  if (query.Contains(span.Bounds)) return;  // all of it shows
  FCull->Query(FSpan, query, FVisible);
  FNextVisible = 0;
  FCulling = true;
}

bool TEmfPlayback::Visible(std::uint32_t op) {
  while (FNextVisible < FVisible.size() && FVisible[FNextVisible] < op) ++FNextVisible;
  return FNextVisible < FVisible.size() && FVisible[FNextVisible] == op;
}

void TEmfPlayback::PassOver(const TEmfOp& op) {
  // A path stroked or filled out of sight is used up all the same.
  if (op.Type == rec::StrokePath || op.Type == rec::FillPath || op.Type == rec::StrokeAndFillPath) {
    if (!FPath.Recording()) FPath.Take();
    return;
  }
  const TEmfPoint* last = nullptr;
  if (op.Type == rec::LineTo) {
    last = &ArgsOf<rec::LineTo>(FList, op).Point;
  } else if (op.Type == rec::PolylineTo) {
    const TEmfPointSpan& s = ArgsOf<rec::PolylineTo>(FList, op);
    if (s.Count > 0) last = &FList.Points[s.First + s.Count - 1];
  } else if (op.Type == rec::PolyBezierTo) {
    const TEmfPointSpan& s = ArgsOf<rec::PolyBezierTo>(FList, op);
    if (s.Count >= 3) last = &FList.Points[s.First + s.Count / 3 * 3 - 1];
  }
  if (last) FDc.Position = QPointF(last->X, last->Y);
}

}  // namespace orvix::emf
