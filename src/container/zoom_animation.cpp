// The zoom animation: the old picture moves to its new place on the window.
#include "container/zoom_animation.h"

#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>

#include <QElapsedTimer>
#include <QPainter>

#include "container/device_image.h"
#include "container/qt_geometry.h"

namespace orvix {
namespace {

int Lerp(int A, int B, double E) { return static_cast<int>(std::lround(A + (B - A) * E)); }

TRect Between(const TRect& A, const TRect& B, double E) {
  return {Lerp(A.Left, B.Left, E), Lerp(A.Top, B.Top, E), Lerp(A.Right, B.Right, E),
          Lerp(A.Bottom, B.Bottom, E)};
}

// Moves the Moved edge of Source to Edge, and the same edge of From and To
// by the same fraction of their extent along that axis.
void CutEdge(TRect& From, TRect& To, TRect& Source, int32_t TRect::*Low, int32_t TRect::*High,
             int32_t TRect::*Moved, int32_t Edge) {
  const double t = double(Edge - Source.*Low) / (Source.*High - Source.*Low);
  for (TRect* r : {&From, &To})
    r->*Moved = static_cast<int32_t>(std::lround(r->*Low + t * (r->*High - r->*Low)));
  Source.*Moved = Edge;
}

// Cuts the source rectangle to the clip rectangle C, moving the matching
// edges of From and To by the same fraction.
void CutToClip(TRect& From, TRect& To, TRect& Source, const TRect& C) {
  if (C.Right < Source.Right) CutEdge(From, To, Source, &TRect::Left, &TRect::Right, &TRect::Right, C.Right);
  if (Source.Left < C.Left) CutEdge(From, To, Source, &TRect::Left, &TRect::Right, &TRect::Left, C.Left);
  if (C.Bottom < Source.Bottom) CutEdge(From, To, Source, &TRect::Top, &TRect::Bottom, &TRect::Bottom, C.Bottom);
  if (Source.Top < C.Top) CutEdge(From, To, Source, &TRect::Top, &TRect::Bottom, &TRect::Top, C.Top);
}

// An outline drawn twice leaves the picture as it was.
void InvertOutline(QImage& Frame, const TRect& R) {
  QPainter p(&Frame);
  p.setCompositionMode(QPainter::RasterOp_NotDestination);
  p.setPen(QPen(Qt::black, 4));
  p.setBrush(Qt::NoBrush);
  p.drawRect(ToQRect(R));
}

}  // namespace

TZoomAnimation& ZoomAnimation() {
  static TZoomAnimation settings;
  return settings;
}

bool TZoomAnimator::Animates(bool Quick) {
  const TZoomAnimation& settings = ZoomAnimation();
  return settings.Style != TZoomAnimationStyle::zsNone && settings.Duration > 0 &&
         !(Quick && settings.QuickDivisor == 0);
}

void TZoomAnimator::Run(QImage& Frame, TRect From, TRect To, bool Quick, const QColor& BackColor,
                        TRect Source, const QImage& SourceImage) const {
  using enum TZoomAnimationStyle;
  if (!Animates(Quick)) return;
  const TZoomAnimation& settings = ZoomAnimation();
  // The process priority stays as it is: real-time priority is not granted
  // to normal users here and would starve the desktop for the duration.
  try {
    const TZoomAnimationStyle style = settings.Style;
    if (style == zsStretch) CutToClip(From, To, Source, {0, 0, LogicalWidth(SourceImage), LogicalHeight(SourceImage)});
    const int duration = Quick ? settings.Duration / settings.QuickDivisor : settings.Duration;
    auto drawStretched = [&](const TRect& Previous, const TRect& Cur) {
      QPainter p(&Frame);
      const TRect& a = Previous;
      if (Cur.Left > a.Left) p.fillRect(ToQRect({a.Left, a.Top, Cur.Left, a.Bottom}), BackColor);
      if (Cur.Right < a.Right) p.fillRect(ToQRect({Cur.Right, a.Top, a.Right, a.Bottom}), BackColor);
      if (Cur.Top > a.Top) p.fillRect(ToQRect({a.Left, a.Top, a.Right, Cur.Top}), BackColor);
      if (Cur.Bottom < a.Bottom) p.fillRect(ToQRect({a.Left, Cur.Bottom, a.Right, a.Bottom}), BackColor);
      p.drawImage(QRectF(ToQRect(Cur)), SourceImage,
                  QRectF(DeviceRect(ToQRect(Source), SourceImage.devicePixelRatio())));
    };
    TRect previous = From;
    if (style == zsInvertedFrame) InvertOutline(Frame, From);
    FShow();
    QElapsedTimer clock;
    clock.start();
    for (qint64 elapsed = clock.elapsed(); elapsed < duration; elapsed = clock.elapsed()) {
      const double t = double(elapsed) / duration;
      const double e = (std::sin((t - 0.5) * std::numbers::pi) + 1) / 2;
      const TRect cur = Between(From, To, e);
      if (cur == previous) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      if (style == zsInvertedFrame) {
        InvertOutline(Frame, previous);
        InvertOutline(Frame, cur);
      } else {
        drawStretched(previous, cur);
      }
      previous = cur;
      FShow();
    }
    if (style == zsInvertedFrame)
      InvertOutline(Frame, previous);
    else
      drawStretched(previous, To);
    FShow();
  } catch (...) {
    // A failed animation only loses the effect.
  }
}

}  // namespace orvix
