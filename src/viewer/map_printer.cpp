#include "viewer/map_printer.h"

#include <algorithm>
#include <cmath>

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>

#include "document/errors.h"
#include "document/map_viewer_data.h"
#include "emf/player/emf_player.h"
#include "viewer/map_text.h"
#include "viewer/map_viewer.h"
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
QRectF PageRectOf(const TFlatRect& E, const TPrintView& View, double F) {
  const double left = std::round((E.Left - View.Origin.X) * F);
  const double right = std::round((E.Right - View.Origin.X) * F);
  const double top = std::round(-F * (E.Top - View.Origin.Y));
  const double bottom = std::round(-F * (E.Bottom - View.Origin.Y));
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
void DrawMapArea(QPainter& Page, const QRect& Map, int W, const TPrintJob& Job) {
  const TSavedState state(Page);
  const uint32_t background = Job.Document ? Job.Document->BackgroundColor : White;
  if (background != White) Page.fillRect(Map, ColorFromMapValue(background));
  Page.setClipRect(Map, Qt::IntersectClip);
  const double F = W * Job.View.Scale / Job.View.ClientWidth;
  for (const TMapViewerLayer* layer : Job.Layers) {
    ProcessEvents(Job);
    // Transparency belongs to the screen: on paper every layer is opaque.
    if (const emf::TEmfPicture* picture = Job.Pictures ? Job.Pictures(*layer) : nullptr)
      emf::play(Page, *picture, PageRectOf(layer->Extent, Job.View, F));
  }
}

}  // namespace

TPrintJob PrintJobOf(TMapViewer& Viewer) {
  TPrintJob job;
  job.Document = Viewer.Document();
  job.View = {Viewer.ViewOrigin(), Viewer.ViewScale(), std::max(Viewer.ClientWidth(), 1)};
  if (job.Document)
    for (int i = job.Document->LayerCount() - 1; i >= 0; --i)
      if (job.Document->Layer(i).Visible && job.Document->Layer(i).ShownAtScale(job.View.Scale))
        job.Layers.push_back(&job.Document->Layer(i));
  job.Pictures = [&Viewer](const TMapViewerLayer& Layer) { return Viewer.LayerPicture(Layer); };
  job.ProcessEvents = [] { QCoreApplication::processEvents(); };
  return job;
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
  DrawBandText(Page, title, TitlePointSize, Job.Document ? MapText(Job.Document->Title) : QString());
  DrawBandText(Page, notice, NoticePointSize, QString::fromUtf8(texts::PrintNotice));
  // Between the frame's sides and the two bands.
  DrawMapArea(Page, QRect(1, T, W - 2, H - B - T), W, Job);
  // The lines once more on top: one printer dot next to the map area's edge
  // would be covered by it wherever the page is shown coarser than printed.
  DrawLines(Page, frame, title, notice);
}

void PrintMapPage(QPrinter& Printer, const TPrintJob& Job) {
  ProcessEvents(Job);
  Printer.setDocName(Job.Document ? MapText(Job.Document->Title) : QString());
  QPainter page;
  if (!page.begin(&Printer)) throw EOrvixError(texts::PrintStartFailed);
  // Nothing half-written stays under the name of a PDF file.
  auto dropFile = [&Printer] {
    if (Printer.outputFormat() == QPrinter::PdfFormat && !Printer.outputFileName().isEmpty())
      QFile::remove(Printer.outputFileName());
  };
  try {
    DrawMapPage(page, QSize(Printer.width(), Printer.height()), Job);
  } catch (...) {
    Printer.abort();
    page.end();
    dropFile();
    throw;
  }
  if (!page.end()) {
    dropFile();
    throw EOrvixError(texts::PrintFailed);
  }
}

}  // namespace orvix
