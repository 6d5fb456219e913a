#include "viewer/banded_play.h"

#include <algorithm>
#include <cmath>

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QThread>

#include "emf/player/shared_points.h"
#include "viewer/run_together.h"

namespace orvix {
namespace {

// More bands than this gain little on a frame: the thread hand-offs and the
// objects cut by band edges grow while each band's share shrinks.
constexpr int kMaxBands = 8;
// Device pixels worth a band of their own, and the fewest rows of a band:
// a strip a small pan uncovers is drawn in one piece, the strip of a long
// drag (a fifth of the window) in several, as the rest of the window was.
constexpr double kPixelsPerBand = 32 * 1024;
constexpr int kMinBandRows = 32;
// The fewest records of a picture worth bands: each band goes through every
// shape that reaches into it, and a few big shapes, reaching into every band,
// would be drawn as often as there are bands for little gain.
constexpr double kFewestRecords = 2048;
// Records in view worth a band of their own: a picture seen close up leaves
// each band too little to pay for handing it to another thread.
constexpr double kRecordsPerBand = 64;

bool IsWhole(double v) { return v == std::floor(v); }

// What a band's painter takes over from the canvas painter.
struct TCanvasState {
  explicit TCanvasState(const QPainter& p)
      : World(p.worldTransform()), BrushOrigin(p.brushOrigin()), Hints(p.renderHints()),
        Composition(p.compositionMode()), Opacity(p.opacity()), Clipped(p.hasClipping()),
        Clip(Clipped ? p.clipRegion() : QRegion()) {}

  void ApplyTo(QPainter& p, const QRectF& band) const {
    p.setWorldTransform(World);
    p.setBrushOrigin(BrushOrigin);
    p.setRenderHints(Hints);
    p.setCompositionMode(Composition);
    p.setOpacity(Opacity);
    if (Clipped) {
      p.setClipRegion(Clip);
      p.setClipRect(band, Qt::IntersectClip);
    } else {
      p.setClipRect(band);
    }
  }

  QTransform World;
  QPointF BrushOrigin;
  QPainter::RenderHints Hints;
  QPainter::CompositionMode Composition;
  qreal Opacity;
  bool Clipped;
  QRegion Clip;
};

// Another image over the pixels of Image, for a painter of another thread;
// the painters of the bands write disjoint rows. Each painter needs an image
// of its own: a painter on a shared image would detach it. An image being
// painted is never shared (copying it copies its pixels), so taking its
// bits copies nothing.
struct TSameMemory {
  explicit TSameMemory(QImage& image)
      : Bits(image.bits()), Width(image.width()), Height(image.height()), Line(image.bytesPerLine()),
        Format(image.format()), Ratio(image.devicePixelRatio()) {}

  QImage Make() const {
    QImage alias(Bits, Width, Height, Line, Format);
    alias.setDevicePixelRatio(Ratio);
    return alias;
  }

  uchar* Bits;
  int Width, Height;
  qsizetype Line;
  QImage::Format Format;
  qreal Ratio;
};

}  // namespace

TBandedPlay::TBandedPlay(const std::shared_ptr<const emf::TEmfPicture>& picture, const QRectF& target,
                         const QRectF& area, int bands)
    : FTarget(target), FArea(area) {
  const int n = std::max(bands, 1);
  if (n == 1) {
    FBands.push_back({area, std::make_unique<emf::TEmfPlay>(picture, target, area)});
    return;
  }
  // A figure reaching into several bands is mapped once for all of them.
  emf::TEmfPlayOptions options;
  options.Shared = std::make_shared<emf::TEmfSharedPoints>();
  // Band edges fall on whole rows, so that no row belongs to two bands.
  double top = area.top();
  for (int i = 1; i <= n; ++i) {
    const double bottom = i == n ? area.bottom() : std::round(area.top() + area.height() * i / n);
    const QRectF band(area.left(), top, area.width(), bottom - top);
    FBands.push_back({band, std::make_unique<emf::TEmfPlay>(picture, target, band, options)});
    top = bottom;
  }
}

int TBandedPlay::BandsFor(const QPainter& canvas, const QRectF& area, const QRectF& target,
                          const emf::TEmfPicture& picture) {
  const QPaintDevice* device = canvas.device();
  if (!device || device->devType() != QInternal::Image) return 1;
  // Qt 6.4 fills long runs of spans on its thread pool in parallel chunks,
  // and on a canvas of less than a byte a pixel two chunks write bits of one
  // byte: such a canvas comes out differently from one drawing to the next,
  // in one piece as in bands. Bands cannot be checked there, and the viewer
  // draws on none.
  if (static_cast<const QImage*>(device)->depth() < 8) return 1;
  // Whole-pixel band edges need whole device rows per logical row.
  const QTransform& t = canvas.worldTransform();
  const qreal ratio = device->devicePixelRatioF();
  if (t.type() > QTransform::TxTranslate || !IsWhole(t.dx()) || !IsWhole(t.dy()) || !IsWhole(ratio)) return 1;
  if (!IsWhole(area.top()) || !IsWhole(area.bottom())) return 1;
  const double pixels = area.width() * area.height() * ratio * ratio;
  const double records = picture.RecordsRead();
  if (records < kFewestRecords || target.isEmpty()) return 1;
  // Records spread evenly over the picture, as far as anyone can tell.
  const QRectF seen = area.intersected(target);
  const double inView = records * seen.width() * seen.height() / (target.width() * target.height());
  const int n = std::min({QThread::idealThreadCount(), kMaxBands, int(pixels / kPixelsPerBand),
                          int(area.height() / kMinBandRows), int(inView / kRecordsPerBand)});
  return std::max(n, 1);
}

bool TBandedPlay::Resume(QPainter& canvas, TClock::time_point deadline) {
  if (FBands.size() == 1) return FBands.front().Play->Resume(canvas, deadline);
  return ResumeTogether(canvas, deadline);
}

bool TBandedPlay::ResumeTogether(QPainter& canvas, TClock::time_point deadline) {
  std::vector<TBand*> open;
  for (TBand& band : FBands)
    if (!band.Done()) open.push_back(&band);
  if (open.empty()) return true;
  QPaintDevice* device = canvas.device();
  if (!device || device->devType() != QInternal::Image) {
    // Another canvas than the one the bands were cut for: one band after the other.
    for (TBand* band : open) {
      canvas.save();
      canvas.setClipRect(band->Rect, Qt::IntersectClip);
      band->Play->Resume(canvas, deadline);
      canvas.restore();
    }
  } else {
    const TSameMemory memory(*static_cast<QImage*>(device));
    const TCanvasState state(canvas);
    auto play = [&memory, &state, deadline](TBand& band) {
      try {
        QImage image = memory.Make();
        QPainter painter(&image);
        state.ApplyTo(painter, band.Rect);
        band.Play->Resume(painter, deadline);
      } catch (...) {
        // Out of memory for a painter: as a failing play, the band ends here.
        band.Failed = true;
      }
    };
    RunTogether(open.size(), [&](std::size_t i) { play(*open[i]); });
  }
  return std::all_of(FBands.begin(), FBands.end(), [](const TBand& band) { return band.Done(); });
}

}  // namespace orvix
