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

constexpr int TitlePointSize = 16;
constexpr int NoticePointSize = 8;
constexpr int TextInset = 10;
constexpr int BandPadding = 4;
constexpr uint32_t White = 0xFFFFFF;

void SetBandFont(QPainter& Page, int PointSize) {
  QFont font = QGuiApplication::font();
  font.setPointSize(PointSize);
  Page.setFont(font);
}

int BandHeight(QPainter& Page, int PointSize) {
  SetBandFont(Page, PointSize);
  return Page.fontMetrics().height() + BandPadding;
}

// Rectangles are given by their edges, the right and bottom ones outside, and
// outlined on their inner pixels: a frame (0, 0)-(W, H) stays on the page.
void Outline(QPainter& Page, const QRect& R) { Page.drawRect(R.adjusted(0, 0, -1, -1)); }

// Text on one line from the band's top edge, inset.
void DrawBandText(QPainter& Page, const QRect& Band, int PointSize, const QString& Text) {
  SetBandFont(Page, PointSize);
  Page.drawText(Band.adjusted(TextInset, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Text);
}

// The page rectangle of a layer's extent; Y grows downwards on paper.
QRectF PageRectOf(const TFlatRect& E, const TPagePlacement& Placement) {
  const QPointF a = Placement.ToPage({E.Left, E.Top}), b = Placement.ToPage({E.Right, E.Bottom});
  const double left = std::round(a.x()), right = std::round(b.x());
  const double top = std::round(a.y()), bottom = std::round(b.y());
  return QRectF(QPointF(std::min(left, right), std::min(top, bottom)),
                QPointF(std::max(left, right), std::max(top, bottom)));
}

void ProcessEvents(const TPrintJob& Job) {
  if (Job.ProcessEvents) Job.ProcessEvents();
}

// Restores the painter's state when it goes, also on a failure.
struct TSavedState {
  explicit TSavedState(QPainter& P) : Page(P) { Page.save(); }
  ~TSavedState() { Page.restore(); }
  QPainter& Page;
};

// The page's frame and the outlines of both bands.
void DrawLines(QPainter& Page, const QRect& Frame, const QRect& Title, const QRect& Notice) {
  // A cosmetic pen: the thinnest line the device draws, as one printer dot.
  Page.setPen(QPen(Qt::black, 0));
  Page.setBrush(Qt::NoBrush);
  for (const QRect& r : {Frame, Title, Notice}) Outline(Page, r);
}

// The background and the visible layers, bottom first, clipped to Map.
void DrawMapArea(QPainter& Page, const QRect& Map, const TPagePlacement& Placement, const TPrintJob& Job) {
  const TSavedState state(Page);
  const uint32_t background = Job.Document ? Job.Document->BackgroundColor : White;
  if (background != White) Page.fillRect(Map, ColorFromMapValue(background));
  Page.setClipRect(Map, Qt::IntersectClip);
  for (const TMapViewerLayer* layer : Job.Layers) {
    ProcessEvents(Job);
    // Transparency belongs to the screen: on paper every layer is opaque.
    if (const emf::TEmfPicture* picture = Job.Pictures ? Job.Pictures(*layer) : nullptr)
      emf::play(Page, *picture, PageRectOf(layer->Extent, Placement));
  }
}

// At the right of the notice band, when the map's unit has a length on the
// ground: a scale bar by the screen's rule at the page's scale, its length,
// and the scale as 1:N.
void DrawScale(QPainter& Page, const QRect& Notice, double F, const TPrintJob& Job) {
  if (!Job.Document) return;
  const TSavedState state(Page);
  const uint8_t units = Job.Document->CoordinateUnits;
  const double dpi = Page.device()->logicalDpiX();
  const std::optional<double> n = ScaleDenominator(F, units, dpi, Job.Ground);
  if (!n) return;
  SetBandFont(Page, NoticePointSize);
  const QFontMetrics metrics = Page.fontMetrics();
  const QString scale = QString::fromUtf8(texts::PrintScaleFormat).arg(ScaleText(*n));
  Page.setPen(QPen(Qt::black, 0));
  Page.drawText(Notice.adjusted(0, 0, -TextInset, 0), Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, scale);
  // The bar and its length between the notice and the scale; a narrow page
  // gets a shorter bar.
  const int gap = metrics.horizontalAdvance(QStringLiteral("  "));
  const int scaleLeft = Notice.right() - TextInset - metrics.horizontalAdvance(scale);
  const int noticeRight = Notice.left() + TextInset + metrics.horizontalAdvance(QString::fromUtf8(texts::PrintNotice));
  const auto room = [&](const QString& Label) { return scaleLeft - 2 * gap - metrics.horizontalAdvance(Label) - noticeRight - gap; };
  std::optional<TScaleBar> bar =
      ChooseScaleBar(F, units, Job.Document->DisplayUnits, int(ScaleBarMaxPixels * dpi / 96), Job.Ground);
  if (bar && bar->Pixels > room(ScaleBarLabel(*bar)))
    bar = ChooseScaleBar(F, units, Job.Document->DisplayUnits, room(ScaleBarLabel(*bar)), Job.Ground);
  if (!bar || bar->Pixels > room(ScaleBarLabel(*bar))) return;
  const QString label = ScaleBarLabel(*bar);
  const int labelLeft = scaleLeft - 2 * gap - metrics.horizontalAdvance(label);
  const int barRight = labelLeft - gap / 2, barLeft = barRight - bar->Pixels;
  Page.drawText(QRect(labelLeft, Notice.top(), scaleLeft - labelLeft, Notice.height()),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, label);
  // The bar stands on the text's baseline, its ticks as high as the digits.
  const int y = Notice.top() + metrics.ascent(), tick = metrics.ascent() * 2 / 3;
  Page.setPen(QPen(Qt::black, std::max(1, tick / 6), Qt::SolidLine, Qt::FlatCap));
  Page.drawLine(barLeft, y, barRight, y);
  Page.drawLine(barLeft, y - tick, barLeft, y);
  Page.drawLine(barRight, y - tick, barRight, y);
}

}  // namespace

std::vector<const TMapViewerLayer*> PrintedLayers(const TMapViewerData& Document, double Scale) {
  std::vector<const TMapViewerLayer*> layers;
  for (int i = Document.LayerCount() - 1; i >= 0; --i)
    if (Document.Layer(i).Visible && Document.Layer(i).ShownAtScale(Scale)) layers.push_back(&Document.Layer(i));
  return layers;
}

TPagePlacement PagePlacement(const TPrintView& View, const QRect& MapArea) {
  const double w = std::max(View.ClientWidth, 1), h = std::max(View.ClientHeight, 1);
  TPagePlacement p;
  p.F = std::min(MapArea.width() / w, MapArea.height() / h) * View.Scale;
  p.ViewCenter = {View.Origin.X + w / 2 / View.Scale, View.Origin.Y - h / 2 / View.Scale};
  p.PageCenter = QRectF(MapArea).center();
  return p;
}

bool LandscapeFor(TPageOrientation Orientation, int ClientWidth, int ClientHeight) {
  if (Orientation != TPageOrientation::poAuto) return Orientation == TPageOrientation::poLandscape;
  return ClientWidth > ClientHeight;
}

QRect MapAreaOf(QPainter& Page, QSize PageSize) {
  const int T = TitleBandHeight(Page), B = NoticeBandHeight(Page);
  return QRect(1, T, PageSize.width() - 2, PageSize.height() - B - T);
}

int TitleBandHeight(QPainter& Page) { return BandHeight(Page, TitlePointSize); }

int NoticeBandHeight(QPainter& Page) { return BandHeight(Page, NoticePointSize); }

void DrawMapPage(QPainter& Page, QSize PageSize, const TPrintJob& Job) {
  const int W = PageSize.width(), H = PageSize.height();
  const TSavedState state(Page);
  const int T = TitleBandHeight(Page);
  const int B = NoticeBandHeight(Page);
  const QRect frame(0, 0, W, H), title(0, 0, W, T), notice(0, H - B, W, B);
  DrawLines(Page, frame, title, notice);
  DrawBandText(Page, title, TitlePointSize, Job.Document ? QString::fromStdString(FullTitle(*Job.Document)) : QString());
  DrawBandText(Page, notice, NoticePointSize, QString::fromUtf8(texts::PrintNotice));
  const QRect map = MapAreaOf(Page, PageSize);
  const TPagePlacement placement = PagePlacement(Job.View, map);
  DrawMapArea(Page, map, placement, Job);
  DrawScale(Page, notice, placement.F, Job);
  // The lines once more on top: one printer dot next to the map area's edge
  // would be covered by it wherever the page is shown coarser than printed.
  DrawLines(Page, frame, title, notice);
}

void WriteMapPdf(QPdfWriter& Pdf, const TPrintJob& Job) {
  ProcessEvents(Job);
  Pdf.setTitle(Job.Document ? QString::fromStdString(FullTitle(*Job.Document)) : QString());
  QPainter page;
  if (!page.begin(&Pdf)) throw EOrvixError(texts::PrintStartFailed);
  DrawMapPage(page, QSize(Pdf.width(), Pdf.height()), Job);
  if (!page.end()) throw EOrvixError(texts::PrintFailed);
}

}  // namespace orvix
