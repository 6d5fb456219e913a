#include "viewer/map_page.h"

#include <algorithm>
#include <cmath>

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include "base/errors.h"
#include "document/full_texts.h"
#include "document/map_viewer_data.h"
#include "emf/player/emf_player.h"
#include "viewer/map_scale.h"
#include "viewer/system_colors.h"
#include "viewer/texts.h"

namespace orvix {
namespace {

constexpr int kTitlePointSize = 16;
constexpr int kNoticePointSize = 8;
constexpr int kTextInset = 10;
constexpr int kBandPadding = 4;
constexpr uint32_t kWhite = 0xFFFFFF;

void SetBandFont(QPainter& page, int pointSize) {
  QFont font = QGuiApplication::font();
  font.setPointSize(pointSize);
  page.setFont(font);
}

int BandHeight(QPainter& page, int pointSize) {
  SetBandFont(page, pointSize);
  return page.fontMetrics().height() + kBandPadding;
}

// Rectangles are given by their edges, the right and bottom ones outside, and
// outlined on their inner pixels: a frame (0, 0)-(W, H) stays on the page.
void Outline(QPainter& page, const QRect& r) { page.drawRect(r.adjusted(0, 0, -1, -1)); }

// Text on one line from the band's top edge, inset.
void DrawBandText(QPainter& page, const QRect& band, int pointSize, const QString& text) {
  SetBandFont(page, pointSize);
  page.drawText(band.adjusted(kTextInset, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

// The page rectangle of a layer's extent; Y grows downwards on paper.
QRectF PageRectOf(const TFlatRect& e, const TPagePlacement& placement) {
  const QPointF a = placement.ToPage({e.Left, e.Top}), b = placement.ToPage({e.Right, e.Bottom});
  const double left = std::round(a.x()), right = std::round(b.x());
  const double top = std::round(a.y()), bottom = std::round(b.y());
  return QRectF(QPointF(std::min(left, right), std::min(top, bottom)),
                QPointF(std::max(left, right), std::max(top, bottom)));
}

void ProcessEvents(const TPrintJob& job) {
  if (job.ProcessEvents) job.ProcessEvents();
}

// Restores the painter's state when it goes, also on a failure.
struct TSavedState {
  explicit TSavedState(QPainter& p) : Page(p) { Page.save(); }
  ~TSavedState() { Page.restore(); }
  QPainter& Page;
};

// The page's frame and the outlines of both bands.
void DrawLines(QPainter& page, const QRect& frame, const QRect& title, const QRect& notice) {
  // A cosmetic pen: the thinnest line the device draws, as one printer dot.
  page.setPen(QPen(Qt::black, 0));
  page.setBrush(Qt::NoBrush);
  for (const QRect& r : {frame, title, notice}) Outline(page, r);
}

// The background and the visible layers, bottom first, clipped to Map.
void DrawMapArea(QPainter& page, const QRect& map, const TPagePlacement& placement, const TPrintJob& job) {
  const TSavedState state(page);
  const uint32_t background = job.Document ? job.Document->BackgroundColor : kWhite;
  if (background != kWhite) page.fillRect(map, ColorFromMapValue(background));
  page.setClipRect(map, Qt::IntersectClip);
  for (const TMapViewerLayer* layer : job.Layers) {
    ProcessEvents(job);
    // Transparency belongs to the screen: on paper every layer is opaque.
    if (const emf::TEmfPicture* picture = job.Pictures ? job.Pictures(*layer) : nullptr)
      emf::play(page, *picture, PageRectOf(layer->Extent, placement));
  }
}

// At the right of the notice band, when the map's unit has a length on the
// ground: a scale bar by the screen's rule at the page's scale, its length,
// and the scale as 1:N.
void DrawScale(QPainter& page, const QRect& notice, double f, const TPrintJob& job) {
  if (!job.Document) return;
  const TSavedState state(page);
  const uint8_t units = job.Document->CoordinateUnits;
  const double dpi = page.device()->logicalDpiX();
  const std::optional<double> n = ScaleDenominator(f, units, dpi, job.Ground);
  if (!n) return;
  SetBandFont(page, kNoticePointSize);
  const QFontMetrics metrics = page.fontMetrics();
  const QString scale = QString::fromUtf8(texts::kPrintScaleFormat).arg(ScaleText(*n));
  page.setPen(QPen(Qt::black, 0));
  page.drawText(notice.adjusted(0, 0, -kTextInset, 0), Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, scale);
  // The bar and its length between the notice and the scale; a narrow page
  // gets a shorter bar.
  const int gap = metrics.horizontalAdvance(QStringLiteral("  "));
  const int scaleLeft = notice.right() - kTextInset - metrics.horizontalAdvance(scale);
  const int noticeRight = notice.left() + kTextInset + metrics.horizontalAdvance(QString::fromUtf8(texts::kPrintNotice));
  const auto room = [&](const QString& label) { return scaleLeft - 2 * gap - metrics.horizontalAdvance(label) - noticeRight - gap; };
  std::optional<TScaleBar> bar =
      ChooseScaleBar(f, units, job.Document->DisplayUnits, int(kScaleBarMaxPixels * dpi / 96), job.Ground);
  if (bar && bar->Pixels > room(ScaleBarLabel(*bar)))
    bar = ChooseScaleBar(f, units, job.Document->DisplayUnits, room(ScaleBarLabel(*bar)), job.Ground);
  if (!bar || bar->Pixels > room(ScaleBarLabel(*bar))) return;
  const QString label = ScaleBarLabel(*bar);
  const int labelLeft = scaleLeft - 2 * gap - metrics.horizontalAdvance(label);
  const int barRight = labelLeft - gap / 2, barLeft = barRight - bar->Pixels;
  page.drawText(QRect(labelLeft, notice.top(), scaleLeft - labelLeft, notice.height()),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, label);
  // The bar stands on the text's baseline, its ticks as high as the digits.
  const int y = notice.top() + metrics.ascent(), tick = metrics.ascent() * 2 / 3;
  page.setPen(QPen(Qt::black, std::max(1, tick / 6), Qt::SolidLine, Qt::FlatCap));
  page.drawLine(barLeft, y, barRight, y);
  page.drawLine(barLeft, y - tick, barLeft, y);
  page.drawLine(barRight, y - tick, barRight, y);
}

}  // namespace

std::vector<const TMapViewerLayer*> PrintedLayers(const TMapViewerData& document, double scale) {
  std::vector<const TMapViewerLayer*> layers;
  for (int i = document.LayerCount() - 1; i >= 0; --i)
    if (document.Layer(i).Visible && document.Layer(i).ShownAtScale(scale)) layers.push_back(&document.Layer(i));
  return layers;
}

TPagePlacement PagePlacement(const TPrintView& view, const QRect& mapArea) {
  const double w = std::max(view.ClientWidth, 1), h = std::max(view.ClientHeight, 1);
  TPagePlacement p;
  p.F = std::min(mapArea.width() / w, mapArea.height() / h) * view.Scale;
  p.ViewCenter = {view.Origin.X + w / 2 / view.Scale, view.Origin.Y - h / 2 / view.Scale};
  p.PageCenter = QRectF(mapArea).center();
  return p;
}

bool LandscapeFor(TPageOrientation orientation, int clientWidth, int clientHeight) {
  if (orientation != TPageOrientation::poAuto) return orientation == TPageOrientation::poLandscape;
  return clientWidth > clientHeight;
}

QRect MapAreaOf(QPainter& page, QSize pageSize) {
  const int T = TitleBandHeight(page), B = NoticeBandHeight(page);
  return QRect(1, T, pageSize.width() - 2, pageSize.height() - B - T);
}

int TitleBandHeight(QPainter& page) { return BandHeight(page, kTitlePointSize); }

int NoticeBandHeight(QPainter& page) { return BandHeight(page, kNoticePointSize); }

void DrawMapPage(QPainter& page, QSize pageSize, const TPrintJob& job) {
  const int W = pageSize.width(), H = pageSize.height();
  const TSavedState state(page);
  const int T = TitleBandHeight(page);
  const int B = NoticeBandHeight(page);
  const QRect frame(0, 0, W, H), title(0, 0, W, T), notice(0, H - B, W, B);
  DrawLines(page, frame, title, notice);
  DrawBandText(page, title, kTitlePointSize, job.Document ? QString::fromStdString(FullTitle(*job.Document)) : QString());
  DrawBandText(page, notice, kNoticePointSize, QString::fromUtf8(texts::kPrintNotice));
  const QRect map = MapAreaOf(page, pageSize);
  const TPagePlacement placement = PagePlacement(job.View, map);
  DrawMapArea(page, map, placement, job);
  DrawScale(page, notice, placement.F, job);
  // The lines once more on top: one printer dot next to the map area's edge
  // would be covered by it wherever the page is shown coarser than printed.
  DrawLines(page, frame, title, notice);
}

void WriteMapPdf(QPdfWriter& pdf, const TPrintJob& job) {
  ProcessEvents(job);
  pdf.setTitle(job.Document ? QString::fromStdString(FullTitle(*job.Document)) : QString());
  QPainter page;
  if (!page.begin(&pdf)) throw EOrvixError(texts::kPrintStartFailed);
  DrawMapPage(page, QSize(pdf.width(), pdf.height()), job);
  if (!page.end()) throw EOrvixError(texts::kPrintFailed);
}

}  // namespace orvix
