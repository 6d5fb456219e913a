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
constexpr int MaxBands = 8;
// Device pixels worth a band of their own, and the fewest rows of a band:
// a strip a small pan uncovers is drawn in one piece, the strip of a long
// drag (a fifth of the window) in several, as the rest of the window was.
constexpr double PixelsPerBand = 32 * 1024;
constexpr int MinBandRows = 32;
// The fewest records of a picture worth bands: each band goes through every
// shape that reaches into it, and a few big shapes, reaching into every band,
// would be drawn as often as there are bands for little gain.
constexpr double FewestRecords = 2048;
// Records in view worth a band of their own: a picture seen close up leaves
// each band too little to pay for handing it to another thread.
constexpr double RecordsPerBand = 64;

bool IsWhole(double V) { return V == std::floor(V); }

// What a band's painter takes over from the canvas painter.
struct TCanvasState {
  explicit TCanvasState(const QPainter& P)
      : World(P.worldTransform()), BrushOrigin(P.brushOrigin()), Hints(P.renderHints()),
        Composition(P.compositionMode()), Opacity(P.opacity()), Clipped(P.hasClipping()),
        Clip(Clipped ? P.clipRegion() : QRegion()) {}

  void ApplyTo(QPainter& P, const QRectF& Band) const {
    P.setWorldTransform(World);
    P.setBrushOrigin(BrushOrigin);
    P.setRenderHints(Hints);
    P.setCompositionMode(Composition);
    P.setOpacity(Opacity);
    if (Clipped) {
      P.setClipRegion(Clip);
      P.setClipRect(Band, Qt::IntersectClip);
    } else {
      P.setClipRect(Band);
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
  explicit TSameMemory(QImage& Image)
      : Bits(Image.bits()), Width(Image.width()), Height(Image.height()), Line(Image.bytesPerLine()),
        Format(Image.format()), Ratio(Image.devicePixelRatio()) {}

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

TBandedPlay::TBandedPlay(const std::shared_ptr<const emf::TEmfPicture>& Picture, const QRectF& Target,
                         const QRectF& Area, int Bands)
    : FTarget(Target), FArea(Area) {
  const int n = std::max(Bands, 1);
  if (n == 1) {
    FBands.push_back({Area, std::make_unique<emf::TEmfPlay>(Picture, Target, Area)});
    return;
  }
  // A figure reaching into several bands is mapped once for all of them.
  emf::TEmfPlayOptions options;
  options.Shared = std::make_shared<emf::TEmfSharedPoints>();
  // Band edges fall on whole rows, so that no row belongs to two bands.
  double top = Area.top();
  for (int i = 1; i <= n; ++i) {
    const double bottom = i == n ? Area.bottom() : std::round(Area.top() + Area.height() * i / n);
    const QRectF band(Area.left(), top, Area.width(), bottom - top);
    FBands.push_back({band, std::make_unique<emf::TEmfPlay>(Picture, Target, band, options)});
    top = bottom;
  }
}

int TBandedPlay::BandsFor(const QPainter& Canvas, const QRectF& Area, const QRectF& Target,
                          const emf::TEmfPicture& Picture) {
  const QPaintDevice* device = Canvas.device();
  if (!device || device->devType() != QInternal::Image) return 1;
  // Qt 6.4 fills long runs of spans on its thread pool in parallel chunks,
  // and on a canvas of less than a byte a pixel two chunks write bits of one
  // byte: such a canvas comes out differently from one drawing to the next,
  // in one piece as in bands. Bands cannot be checked there, and the viewer
  // draws on none.
  if (static_cast<const QImage*>(device)->depth() < 8) return 1;
  // Whole-pixel band edges need whole device rows per logical row.
  const QTransform& t = Canvas.worldTransform();
  const qreal ratio = device->devicePixelRatioF();
  if (t.type() > QTransform::TxTranslate || !IsWhole(t.dx()) || !IsWhole(t.dy()) || !IsWhole(ratio)) return 1;
  if (!IsWhole(Area.top()) || !IsWhole(Area.bottom())) return 1;
  const double pixels = Area.width() * Area.height() * ratio * ratio;
  const double records = Picture.RecordsRead();
  if (records < FewestRecords || Target.isEmpty()) return 1;
  // Records spread evenly over the picture, as far as anyone can tell.
  const QRectF seen = Area.intersected(Target);
  const double inView = records * seen.width() * seen.height() / (Target.width() * Target.height());
  const int n = std::min({QThread::idealThreadCount(), MaxBands, int(pixels / PixelsPerBand),
                          int(Area.height() / MinBandRows), int(inView / RecordsPerBand)});
  return std::max(n, 1);
}

bool TBandedPlay::Resume(QPainter& Canvas, TClock::time_point Deadline) {
  if (FBands.size() == 1) return FBands.front().Play->Resume(Canvas, Deadline);
  return ResumeTogether(Canvas, Deadline);
}

bool TBandedPlay::ResumeTogether(QPainter& Canvas, TClock::time_point Deadline) {
  std::vector<TBand*> open;
  for (TBand& band : FBands)
    if (!band.Done()) open.push_back(&band);
  if (open.empty()) return true;
  QPaintDevice* device = Canvas.device();
  if (!device || device->devType() != QInternal::Image) {
    // Another canvas than the one the bands were cut for: one band after the other.
    for (TBand* band : open) {
      Canvas.save();
      Canvas.setClipRect(band->Rect, Qt::IntersectClip);
      band->Play->Resume(Canvas, Deadline);
      Canvas.restore();
    }
  } else {
    const TSameMemory memory(*static_cast<QImage*>(device));
    const TCanvasState state(Canvas);
    auto play = [&memory, &state, Deadline](TBand& Band) {
      try {
        QImage image = memory.Make();
        QPainter painter(&image);
        state.ApplyTo(painter, Band.Rect);
        Band.Play->Resume(painter, Deadline);
      } catch (...) {
        // Out of memory for a painter: as a failing play, the band ends here.
        Band.Failed = true;
      }
    };
    RunTogether(open.size(), [&](std::size_t I) { play(*open[I]); });
  }
  return std::all_of(FBands.begin(), FBands.end(), [](const TBand& Band) { return Band.Done(); });
}

}  // namespace orvix
