// Culling: which drawing records of a span can paint inside the area.

#include "emf/player/emf_playback.h"

#include "emf/emf_record_table.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvix::emf {

namespace {

// Pixels around the area that rounding to whole pixels, pixel-centred wide
// pens and smoothing may reach.
constexpr double kPixelMargin = 3;
// Above this share of a span's bounds in view, every record's box is tested
// in turn instead of asking the tree.
constexpr double kShareTestedEach = 1.0 / 16;

float Outward(double v, bool down) {
  const float f = float(v);
  const float towards = down ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
  return (down ? double(f) <= v : double(f) >= v) ? f : std::nextafter(f, towards);
}

// The part of `bounds` that `query` covers, by area (a line or point of a
// span counts as covered when it meets the query).
double Share(const TEmfBox& query, const TEmfBox& bounds) {
  const double w = double(bounds.Right) - bounds.Left, h = double(bounds.Bottom) - bounds.Top;
  const double cw = std::min(query.Right, bounds.Right) - double(std::max(query.Left, bounds.Left));
  const double ch = std::min(query.Bottom, bounds.Bottom) - double(std::max(query.Top, bounds.Top));
  if (cw < 0 || ch < 0) return 0;
  return (w > 0 ? cw / w : 1) * (h > 0 ? ch / h : 1);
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
  FCulling = true;
  // A query over much of the span (a band of a picture shown whole) costs
  // more in the tree and in sorting its answer back into record order than
  // testing each record's box on the way.
  FTestEach = Share(query, span.Bounds) >= kShareTestedEach;
  if (FTestEach) {
    FQuery = query;
    return;
  }
  FCull->Query(FSpan, query, FVisible);
  FNextVisible = 0;
}

bool TEmfPlayback::Visible(std::uint32_t op) {
  if (FTestEach) return FCull->Meets(op, FQuery);
  while (FNextVisible < FVisible.size() && FVisible[FNextVisible] < op) ++FNextVisible;
  return FNextVisible < FVisible.size() && FVisible[FNextVisible] == op;
}

// The position of a record passed over follows from the records' table; a
// path stroked or filled out of sight is used up all the same.
void TEmfPlayback::PassOver(const TEmfOp& op) {
  if (op.Type == rec::StrokePath || op.Type == rec::FillPath || op.Type == rec::StrokeAndFillPath)
    if (!FPath.Recording()) FPath.Take();
}

}  // namespace orvix::emf
