#pragma once
// The printed page of the map, drawn without a widget: a frame, the title
// band at the top, the notice band at the bottom, and between them the
// visible layers as the map window shows them, played as vectors at the
// page's own resolution. The viewer prints it (map_printer.h), and so does
// the tool, into a PDF file, from a document, a view and the pictures alone.

#include <functional>
#include <optional>
#include <vector>

#include <QPointF>
#include <QRect>
#include <QSize>

#include <cstdint>

#include "geometry/flat_types.h"

class QPainter;
class QPdfWriter;

namespace orvix {

class TMapViewerData;
class TMapViewerLayer;
namespace emf {
class TEmfPicture;
}

// What the page shows: the window's view and its client size. The visible
// area is fitted into the map area of the page and centred in it, so that
// all of it is printed (and the map around it where the page's shape leaves
// room).
struct TPrintView {
  TFlatPoint Origin;
  double Scale = 1;
  int ClientWidth = 1;
  int ClientHeight = 1;
};

// Where the view lands on the page's map area.
struct TPagePlacement {
  double F = 1;           // page pixels per map unit
  TFlatPoint ViewCenter;  // in map units
  QPointF PageCenter;     // in page pixels
  QPointF ToPage(const TFlatPoint& p) const {
    return {PageCenter.x() + (p.X - ViewCenter.X) * F, PageCenter.y() - (p.Y - ViewCenter.Y) * F};
  }
};
TPagePlacement PagePlacement(const TPrintView& view, const QRect& mapArea);

// The page's orientation for a window of that client size: landscape for a
// wide one, so that the visible area fills the page.
enum class TPageOrientation : uint8_t { poAuto, poPortrait, poLandscape };
bool LandscapeFor(TPageOrientation orientation, int clientWidth, int clientHeight);

// The paper's edge a PDF page keeps free, where printers cannot print.
inline constexpr double kPdfMarginMm = 10;

// The layer's parsed picture; null when it has none or it is damaged.
using TPictureSource = std::function<const emf::TEmfPicture*(const TMapViewerLayer&)>;

// Everything a page needs, taken when printing starts so that what happens
// on screen meanwhile (events are processed between layers) cannot change it.
struct TPrintJob {
  const TMapViewerData* Document = nullptr;
  TPrintView View;
  // The visible layers shown at the view's scale, bottom layer first.
  std::vector<const TMapViewerLayer*> Layers;
  TPictureSource Pictures;
  // Called before the job starts and before each layer; empty: never.
  std::function<void()> ProcessEvents;
  // Metres on the ellipsoid per map unit at the view's centre, where the
  // map's place on the Earth is known; else the units table's length of the
  // unit. The page's 1:N and scale bar are taken from it.
  std::optional<double> Ground;
};

// The document's checked layers shown at Scale, bottom layer first: what a
// page of a view at that scale prints.
std::vector<const TMapViewerLayer*> PrintedLayers(const TMapViewerData& document, double scale);

// Heights of the title and notice bands in Page's device pixels: one line
// of their text, whatever it holds, and a little room.
int TitleBandHeight(QPainter& page);
int NoticeBandHeight(QPainter& page);

// The map area of a page: between the frame's sides and the two bands.
QRect MapAreaOf(QPainter& page, QSize pageSize);

// Draws the page, PageSize device pixels, onto Page.
void DrawMapPage(QPainter& page, QSize pageSize, const TPrintJob& job);

// Writes the page into Pdf, named after the map title, as a printer prints
// it; a failure is thrown (the caller removes what was written).
void WriteMapPdf(QPdfWriter& pdf, const TPrintJob& job);

}  // namespace orvix
