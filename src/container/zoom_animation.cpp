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

int Lerp(int a, int b, double e) { return static_cast<int>(std::lround(a + (b - a) * e)); }

TRect Between(const TRect& a, const TRect& b, double e) {
  return {Lerp(a.Left, b.Left, e), Lerp(a.Top, b.Top, e), Lerp(a.Right, b.Right, e),
          Lerp(a.Bottom, b.Bottom, e)};
}

// Moves the Moved edge of Source to Edge, and the same edge of From and To
// by the same fraction of their extent along that axis.
void CutEdge(TRect& from, TRect& to, TRect& source, int32_t TRect::*low, int32_t TRect::*high,
             int32_t TRect::*moved, int32_t edge) {
  const double t = double(edge - source.*low) / (source.*high - source.*low);
  for (TRect* r : {&from, &to})
    r->*moved = static_cast<int32_t>(std::lround(r->*low + t * (r->*high - r->*low)));
  source.*moved = edge;
}

// Cuts the source rectangle to the clip rectangle C, moving the matching
// edges of From and To by the same fraction.
void CutToClip(TRect& from, TRect& to, TRect& source, const TRect& c) {
  if (c.Right < source.Right) CutEdge(from, to, source, &TRect::Left, &TRect::Right, &TRect::Right, c.Right);
  if (source.Left < c.Left) CutEdge(from, to, source, &TRect::Left, &TRect::Right, &TRect::Left, c.Left);
  if (c.Bottom < source.Bottom) CutEdge(from, to, source, &TRect::Top, &TRect::Bottom, &TRect::Bottom, c.Bottom);
  if (source.Top < c.Top) CutEdge(from, to, source, &TRect::Top, &TRect::Bottom, &TRect::Top, c.Top);
}

// An outline drawn twice leaves the picture as it was.
void InvertOutline(QImage& frame, const TRect& r) {
  QPainter p(&frame);
  p.setCompositionMode(QPainter::RasterOp_NotDestination);
  p.setPen(QPen(Qt::black, 4));
  p.setBrush(Qt::NoBrush);
  p.drawRect(ToQRect(r));
}

}  // namespace

TZoomAnimation& ZoomAnimation() {
  static TZoomAnimation settings;
  return settings;
}

bool TZoomAnimator::Animates(bool quick) {
  const TZoomAnimation& settings = ZoomAnimation();
  return settings.Style != TZoomAnimationStyle::zsNone && settings.Duration > 0 &&
         !(quick && settings.QuickDivisor == 0);
}

void TZoomAnimator::Run(QImage& frame, TRect from, TRect to, bool quick, const QColor& backColor,
                        TRect source, const QImage& sourceImage) const {
  using enum TZoomAnimationStyle;
  if (!Animates(quick)) return;
  const TZoomAnimation& settings = ZoomAnimation();
  // The process priority stays as it is: real-time priority is not granted
  // to normal users here and would starve the desktop for the duration.
  try {
    const TZoomAnimationStyle style = settings.Style;
    if (style == zsStretch) CutToClip(from, to, source, {0, 0, LogicalWidth(sourceImage), LogicalHeight(sourceImage)});
    const int duration = quick ? settings.Duration / settings.QuickDivisor : settings.Duration;
    auto drawStretched = [&](const TRect& previous, const TRect& cur) {
      QPainter p(&frame);
      const TRect& a = previous;
      if (cur.Left > a.Left) p.fillRect(ToQRect({a.Left, a.Top, cur.Left, a.Bottom}), backColor);
      if (cur.Right < a.Right) p.fillRect(ToQRect({cur.Right, a.Top, a.Right, a.Bottom}), backColor);
      if (cur.Top > a.Top) p.fillRect(ToQRect({a.Left, a.Top, a.Right, cur.Top}), backColor);
      if (cur.Bottom < a.Bottom) p.fillRect(ToQRect({a.Left, cur.Bottom, a.Right, a.Bottom}), backColor);
      p.drawImage(QRectF(ToQRect(cur)), sourceImage,
                  QRectF(DeviceRect(ToQRect(source), sourceImage.devicePixelRatio())));
    };
    TRect previous = from;
    if (style == zsInvertedFrame) InvertOutline(frame, from);
    FShow();
    QElapsedTimer clock;
    clock.start();
    for (qint64 elapsed = clock.elapsed(); elapsed < duration; elapsed = clock.elapsed()) {
      const double t = double(elapsed) / duration;
      const double e = (std::sin((t - 0.5) * std::numbers::pi) + 1) / 2;
      const TRect cur = Between(from, to, e);
      if (cur == previous) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      if (style == zsInvertedFrame) {
        InvertOutline(frame, previous);
        InvertOutline(frame, cur);
      } else {
        drawStretched(previous, cur);
      }
      previous = cur;
      FShow();
    }
    if (style == zsInvertedFrame)
      InvertOutline(frame, previous);
    else
      drawStretched(previous, to);
    FShow();
  } catch (...) {
    // A failed animation only loses the effect.
  }
}

}  // namespace orvix
