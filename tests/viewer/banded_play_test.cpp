// A layer picture played in bands side by side comes out as played in one
// piece, on every kind of canvas the viewer draws on.

#include <QGuiApplication>
#include <QPainter>
#include <QPicture>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "emf/writer/emf_writer.h"
#include "viewer/banded_play.h"

namespace orvix {
namespace {

// Shapes, wide and dashed lines, hatching and labels, many of them across
// any band edge.
std::shared_ptr<const emf::TEmfPicture> BusyPicture() {
  emf::TEmfWriter w({});
  w.SelectObject(w.CreateHatchBrush(emf::TEmfHatch::DiagonalCross, {200, 40, 40}));
  w.SelectObject(w.CreatePen(emf::TEmfPenStyle::Solid, 7, {20, 20, 120}));
  w.PolyPolygon({{{30, 30}, {970, 120}, {500, 980}}, {{400, 300}, {600, 300}, {500, 500}}});
  w.SelectObject(w.CreatePen(emf::TEmfPenStyle::Dash, 0, {0, 120, 0}));
  for (int i = 0; i < 40; ++i) w.Polyline({{0, i * 25}, {1000, 1000 - i * 25}});
  // Figures of hundreds of points, winding round over every band.
  std::vector<std::vector<TPoint>> rings(2);
  for (int i = 0; i < 600; ++i) {
    const double a = 0.0314159 * i, r = 150 + (i * 7919) % 350;
    rings[std::size_t(i % 2)].push_back({500 + int(r * std::cos(a)), 500 + int(r * std::sin(a))});
  }
  w.SetPolyFillMode(emf::TEmfFillMode::Winding);
  w.SelectObject(w.CreatePen(emf::TEmfPenStyle::Solid, 0, {120, 20, 120}));
  w.PolyPolygon({rings[0]});
  w.PolyPolygon(rings);
  w.Polyline(rings[1]);
  w.SelectObject(w.CreateSolidBrush({90, 200, 230}));
  for (int i = 0; i < 300; ++i) {
    const int x = (i * 7919) % 960, y = (i * 104729) % 960;
    if (i % 3 == 0) w.Ellipse({x, y, x + 37, y + 29});
    else w.Marker({x, y}, 9, i % 2 ? emf::TEmfMarker::Circle : emf::TEmfMarker::Square);
  }
  emf::TEmfLogFont font;
  font.FaceName = u"DejaVu Sans";
  font.Height = -40;
  font.Smoothed = true;
  w.SelectObject(w.CreateFont(font));
  w.SetBackgroundTransparent(true);
  for (int i = 0; i < 30; ++i) w.TextOut({(i * 131) % 800, (i * 97) % 1000}, u"Река Ока 12");
  return emf::TEmfPicture::TryParse(w.Finish()).Picture;
}

// One kind of canvas to draw on. Shift and Clip are in logical units, and the clip is applied
// after the shift.
struct TCanvasCase {
  const char* Name;
  QImage::Format Format;
  qreal Ratio;
  QPoint Shift;  // the painter's translation, as a layer buffer's
  QRect Clip;    // empty: none
};

QImage BlankImage(const TCanvasCase& Case) {
  // The pixel size grows with the ratio while the logical size stays 640 by 480: ratio 2 gives
  // 1280 by 960 pixels. The fill is needed because a new QImage holds uninitialised memory, which
  // would spoil the comparison.
  QImage image(QSize(640, 480) * Case.Ratio, Case.Format);
  image.setDevicePixelRatio(Case.Ratio);
  image.fill(0xff808080);
  return image;
}

// A new painter starts with default state, so this has to run again for each step of a sliced
// play. The brush origin is off zero, so hatching shifts visibly if a band loses it. For the layer
// buffer, the clip at (40, 30) moved by (-40, -30) lands at the image's corner.
void Prepare(QPainter& P, const TCanvasCase& Case) {
  P.translate(Case.Shift);
  P.setBrushOrigin(3, 5);
  if (!Case.Clip.isEmpty()) P.setClipRect(Case.Clip);
}

const TCanvasCase kCanvases[] = {
    {"window bitmap", QImage::Format_RGB32, 1, {}, {}},
    {"clipped to a strip", QImage::Format_RGB32, 1, {}, {0, 100, 640, 230}},
    {"layer buffer", QImage::Format_ARGB32, 1, {-40, -30}, {40, 30, 560, 420}},
    {"two device pixels a pixel", QImage::Format_RGB32, 2, {}, {}},
    {"grey", QImage::Format_Grayscale8, 1, {}, {}},
    {"sixteen bits", QImage::Format_RGB16, 1, {}, {}},
};

// Plays the picture over Area in Bands bands: at once, or Sliced into steps
// of a fraction of a millisecond each.
QImage Played(const TCanvasCase& Case, const QRectF& Area, int Bands, bool Sliced) {
  static const auto picture = BusyPicture();
  // Reaches past the image on all four sides, so shapes are also cut at its edges.
  const QRectF target(-20, -10, 700, 520);
  QImage image = BlankImage(Case);
  TBandedPlay play(picture, target, Area, Bands);
  // The play object keeps its progress between painters, and Resume returns true once the picture
  // is finished. The step limit ends a play that makes no progress; its incomplete image then
  // fails the comparison.
  for (int steps = 0; steps < 100000; ++steps) {
    QPainter p(&image);
    Prepare(p, Case);
    const auto deadline = Sliced ? TBandedPlay::TClock::now() + std::chrono::microseconds(300)
                                 : TBandedPlay::TClock::time_point::max();
    if (play.Resume(p, deadline)) break;
  }
  return image;
}

TEST(BandedPlayTest, BandsDrawWhatOnePieceDraws) {
  for (const TCanvasCase& canvas : kCanvases) {
    SCOPED_TRACE(canvas.Name);
    const QRectF area = canvas.Clip.isEmpty() ? QRectF(0, 0, 640, 480) : QRectF(canvas.Clip);
    // A single band drawn without a deadline is the reference. The comparisons are exact, with no
    // tolerance for differing pixels.
    const QImage whole = Played(canvas, area, 1, false);
    for (const int bands : {2, 3, 8}) {
      SCOPED_TRACE(bands);
      EXPECT_TRUE(Played(canvas, area, bands, false) == whole);
    }
    EXPECT_TRUE(Played(canvas, area, 5, true) == whole) << "in slices";
  }
}

}  // namespace
}  // namespace orvix
