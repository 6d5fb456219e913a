// Playback into part of the target, and playback in steps, against playing
// the whole picture: the pixels must be the same, for every picture we have.

#include "playback_helpers.h"

#include "../emf_test_bytes.h"
#include "emf/emf_records.h"
#include "emf/player/emf_player.h"
#include "emf/writer/emf_writer.h"

#include <QDir>
#include <QDirIterator>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace orvix::emf {
namespace {

using test::TBytes;
using test::TEmfBuilder;

const QSize kImage(192, 144);

struct TCase {
  QString Name;
  std::vector<std::uint8_t> Bytes;
};

// Appends a 2 x 2 bitmap (red, green / blue, white) after its header.
TBytes& Bitmap2x2(TBytes& r) {
  r.U32(40).I32(2).I32(2).U16(1).U16(24).U32(0).U32(16).U32(0).U32(0).U32(0).U32(0);
  for (std::uint8_t b : {255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0}) r.U8(b);
  return r;
}
// A STRETCHDIBITS of that bitmap into the destination (x, y, cx, cy).
TBytes StretchDIBits(std::int32_t x, std::int32_t y, std::int32_t cx, std::int32_t cy) {
  TBytes r;
  r.Ints({0, 0, 0, 0}).Ints({x, y, 0, 0, 2, 2});
  r.U32(80).U32(40).U32(120).U32(16).U32(0).U32(0x00CC0020).Ints({cx, cy});
  return Bitmap2x2(r);
}
// A PLGBLT of the same bitmap onto the parallelogram of three corners.
TBytes PlgBlt(std::initializer_list<std::int32_t> corners) {
  TBytes r;
  r.Ints({0, 0, 0, 0}).Ints(corners).Ints({0, 0, 2, 2}).F32(1).F32(0).F32(0).F32(1).F32(0).F32(0).U32(0);
  r.U32(0).U32(140).U32(40).U32(180).U32(16).Ints({0, 0}).U32(0).U32(0).U32(0).U32(0).U32(0);
  return Bitmap2x2(r);
}

// Labels on a grid, each with a halo: its text as a path stroked with a wide
// round pen, then the text; one line drawn between a path's end and its
// stroke, outside the path.
std::vector<std::uint8_t> HaloedLabels() {
  TEmfWriter w(TEmfPictureSetup{});
  TEmfLogFont font;
  font.Height = -40;
  w.SelectObject(w.CreateFont(font));
  const std::uint32_t halo = w.CreateGeometricPen(12, {255, 255, 0});
  w.SetTextAlign(text_align::kLeft | text_align::kBaseline);
  for (std::int32_t i = 0; i < 12; ++i) {
    const TPoint at{60 + (i % 4) * 230, 120 + (i / 4) * 330};
    w.SelectObject(halo);
    w.BeginPath();
    w.TextOut(at, u"Илим");
    w.EndPath();
    if (i == 5) {
      w.SelectObject(stock::kBlackPen);
      w.Polyline({{at.X, at.Y + 20}, {at.X + 150, at.Y + 60}});
      w.SelectObject(halo);
    }
    w.StrokePath();
    w.TextOut(at, u"Илим");
  }
  return w.Finish();
}

// Big figures of many points that wind round, cross themselves and run far
// beyond any part of the image: filled by both rules, stroked thin, wide
// with mitres and dashed, as one figure and as several.
std::vector<std::uint8_t> WindingFigures() {
  TEmfWriter w(TEmfPictureSetup{});
  std::uint32_t seed = 7;
  const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  const auto star = [&](TPoint centre, int radius, int points, int turns) {
    std::vector<TPoint> ring;
    for (int i = 0; i < points; ++i) {
      const double a = 6.283185307179586 * turns * i / points;
      const int r = radius / 3 + int(next() % std::uint32_t(radius));
      ring.push_back({centre.X + int(r * std::cos(a)), centre.Y + int(r * std::sin(a))});
    }
    return ring;
  };
  const std::uint32_t pens[] = {w.CreatePen(TEmfPenStyle::Solid, 0, {160, 0, 0}),
                                w.CreateGeometricPen(14, {0, 0, 160}, TEmfLineJoin::Miter, TEmfLineCap::Square),
                                w.CreatePen(TEmfPenStyle::Dash, 0, {0, 120, 0}), stock::kNullPen};
  w.SelectObject(w.CreateSolidBrush({230, 200, 90}));
  for (int i = 0; i < 8; ++i) {
    w.SetPolyFillMode(i % 2 ? TEmfFillMode::Winding : TEmfFillMode::Alternate);
    w.SelectObject(pens[i % 4]);
    const TPoint centre{int(next() % 1000), int(next() % 1000)};
    if (i % 3 == 2)
      w.PolyPolygon({star(centre, 700, 300, 3), star({centre.X + 50, centre.Y - 40}, 300, 120, 1)});
    else
      w.PolyPolygon({star(centre, 900, 400, 1 + i % 3)});
    w.Polyline(star({int(next() % 1000), int(next() % 1000)}, 800, 250, 2));
  }
  return w.Finish();
}

// Many small shapes and labels of every reach (thin and wide pens of each
// join, markers, smoothed and aliased labels with and without halos,
// turned ones) scattered so that some lie just outside any part drawn.
std::vector<std::uint8_t> ScatteredReaches() {
  TEmfWriter w(TEmfPictureSetup{});
  std::uint32_t seed = 11;
  const auto next = [&seed](int below) { return int(((seed = seed * 1103515245u + 12345u) >> 16) % unsigned(below)); };
  const TEmfLineJoin joins[] = {TEmfLineJoin::Round, TEmfLineJoin::Miter, TEmfLineJoin::Bevel};
  w.SetTextAlign(text_align::kLeft | text_align::kBaseline);
  w.SelectObject(w.CreateSolidBrush({90, 160, 230}));
  for (int i = 0; i < 240; ++i) {
    const TPoint at{next(1000), next(1000)};
    const int width = next(4) == 0 ? 0 : 1 + next(30);
    const std::uint32_t pen = width == 0 ? w.CreatePen(TEmfPenStyle::Solid, 0, {200, 0, 0})
                                         : w.CreateGeometricPen(width, {0, 0, 200}, joins[next(3)]);
    w.SelectObject(pen);
    switch (next(4)) {
      case 0: w.Polyline({at, {at.X + 40 - next(80), at.Y + 40 - next(80)}, {at.X + 40 - next(80), at.Y}}); break;
      case 1: w.Marker(at, 1 + next(12), TEmfMarker(next(2))); break;
      case 2: w.Rectangle({at.X, at.Y, at.X + 1 + next(30), at.Y + 1 + next(30)}); break;
      default: {
        TEmfLogFont font;
        font.Height = -(4 + next(50));
        font.Smoothed = next(2) == 0;
        font.Italic = next(3) == 0;
        font.Escapement = next(4) == 0 ? 10 * next(360) : 0;
        w.SelectObject(w.CreateFont(font));
        if (next(2) == 0) {
          w.BeginPath();
          w.TextOut(at, u"Жук");
          w.EndPath();
          w.StrokePath();
        }
        w.TextOut(at, u"Жук");
      }
    }
    w.SelectObject(stock::kBlackPen);
    w.DeleteObject(pen);
  }
  return w.Finish();
}

// Drawing records that lean on state a culled record must still leave behind,
// and shapes that paint far beyond their points.
std::vector<TCase> Fixtures() {
  std::vector<TCase> out{{"haloed_labels", HaloedLabels()},
                         {"winding_figures", WindingFigures()},
                         {"scattered_reaches", ScatteredReaches()}};
  auto pen = [](TEmfBuilder& b, std::uint32_t style, std::int32_t width) {
    b.Add(rec::CreatePen, TBytes().U32(1).U32(style).Ints({width, 0}).U32(0x0000C0));
    b.Add(rec::SelectObject, TBytes().U32(1));
  };
  auto points = [](std::initializer_list<std::int32_t> xy) {
    TBytes p;
    p.Ints({0, 0, 1000, 1000}).U32(std::uint32_t(xy.size() / 2)).Ints(xy);
    return p;
  };
  {
    TEmfBuilder b;  // a MOVETO/LINETO run round the picture: each side starts where the last one ended
    pen(b, gdi::PsSolid, 9);
    b.Add(rec::MoveToEx, TBytes().Ints({100, 100}));
    for (auto [x, y] : {std::pair{900, 120}, {880, 900}, {120, 880}, {100, 100}}) b.Add(rec::LineTo, TBytes().Ints({x, y}));
    out.push_back({"lineto_run", b.Bytes()});
  }
  {
    TEmfBuilder b;  // POLYLINETO and POLYBEZIERTO from the current position
    pen(b, gdi::PsSolid, 3);
    b.Add(rec::MoveToEx, TBytes().Ints({50, 950}));
    b.Add(rec::PolylineTo, points({60, 60, 300, 80}));
    b.Add(rec::PolyBezierTo, points({900, 50, 950, 500, 940, 950}));
    b.Add(rec::PolylineTo, points({500, 500}));
    out.push_back({"polylineto_run", b.Bytes()});
  }
  {
    TEmfBuilder b;  // POLYBEZIER neither starts at nor moves the position: the line runs along the top
    pen(b, gdi::PsSolid, 9);
    b.Add(rec::MoveToEx, TBytes().Ints({100, 100}));
    b.Add(rec::PolyBezier, points({100, 900, 400, 900, 600, 900, 900, 900}));
    b.Add(rec::LineTo, TBytes().Ints({900, 100}));
    out.push_back({"polybezier_keeps_position", b.Bytes()});
  }
  {
    TEmfBuilder b;  // a mitred spike reaches far past its points
    pen(b, gdi::PsJoinMiter | gdi::PsGeometric, 60);
    b.Add(rec::Polyline, points({100, 480, 450, 500, 100, 520}));
    out.push_back({"miter_spike", b.Bytes()});
  }
  {
    TEmfBuilder b;  // a stretched mapping: the pen scales along x only
    b.Add(rec::SetMapMode, TBytes().U32(gdi::MmAnisotropic));
    b.Add(rec::SetWindowExtEx, TBytes().Ints({100, 1000}));
    b.Add(rec::SetViewportExtEx, TBytes().Ints({1000, 1000}));
    pen(b, gdi::PsSolid, 12);
    b.Add(rec::Polyline, points({10, 100, 10, 900}));
    b.Add(rec::Polyline, points({50, 500, 90, 500}));
    out.push_back({"anisotropic_pen", b.Bytes()});
  }
  {
    TEmfBuilder b;  // a parallelogram wider than an integer, in a window that shows its right half
    b.Add(rec::SetMapMode, TBytes().U32(gdi::MmAnisotropic));
    b.Add(rec::SetWindowExtEx, TBytes().Ints({2000000000, 1000}));
    b.Add(rec::SetViewportExtEx, TBytes().Ints({1000, 1000}));
    b.Add(rec::PlgBlt, PlgBlt({-2000000000, 0, 2000000000, 0, -2000000000, 1000}));
    out.push_back({"plgblt_far_corners", b.Bytes()});
  }
  {
    TEmfBuilder b;  // bitmap tiles, some mirrored, copied pixel for pixel and smoothed
    for (std::int32_t i = 0; i < 8; ++i) {
      if (i == 4) b.Add(rec::SetStretchBltMode, TBytes().U32(4));
      const std::int32_t x = 40 + i * 115, w = i % 3 == 1 ? -90 : 90;
      b.Add(rec::StretchDIBits, StretchDIBits(w < 0 ? x - w : x, 100 + i * 100, w, 70));
    }
    b.Add(rec::PlgBlt, PlgBlt({500, 850, 900, 700, 560, 990}));  // turned and sheared
    out.push_back({"bitmap_tiles", b.Bytes()});
  }
  return out;
}

std::vector<TCase> Corpus() {
  std::vector<TCase> out = Fixtures();
  QStringList dirs{QStringLiteral(ORVIX_SOURCE_DIR "/tests/emf/data")};
  if (QDir(QStringLiteral(ORVIX_SHARED_EMF_SAMPLES)).exists()) dirs << QStringLiteral(ORVIX_SHARED_EMF_SAMPLES);
  for (const QString& dir : dirs) {
    QDirIterator it(dir, {"*.emf"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      out.push_back({path, orvix::test::ReadBytes(path)});
    }
  }
  return out;
}

// The picture at `zoom` times the image, its point (0.37, 0.61) at the image's centre.
QRectF Target(double zoom) {
  const QSizeF size = QSizeF(kImage) * zoom;
  const QPointF centre(kImage.width() / 2.0, kImage.height() / 2.0);
  return QRectF(centre - QPointF(size.width() * 0.37, size.height() * 0.61), size);
}

QImage Draw(const QRect& clip, const std::function<void(QPainter&)>& draw) {
  QImage image(kImage, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setClipRect(clip);
  draw(painter);
  return image;
}

int Differing(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

TEST(CulledPlaybackTest, DrawsInsideAnyRectangleWhatWholePlaybackDrawsThere) {
  const QRect rects[] = {{0, 0, 40, 30}, {0, 70, 192, 8}, {66, 42, 60, 60}, {150, 110, 80, 80}, {91, 0, 3, 144}};
  const std::vector<TCase> corpus = Corpus();
  ASSERT_GT(corpus.size(), Fixtures().size());
  for (const TCase& c : corpus) {
    const auto picture = TEmfPicture::TryParse(c.Bytes).Picture;
    if (!picture) continue;
    for (double zoom : {0.13, 0.3, 0.6, 1.0, 1.7, 4.0, 16.0}) {
      const QRectF target = Target(zoom);
      for (const QRect& r : rects) {
        const QImage whole = Draw(r, [&](QPainter& p) { play(p, *picture, target); });
        const QImage culled = Draw(r, [&](QPainter& p) { play(p, *picture, target, QRectF(r)); });
        EXPECT_EQ(Differing(whole, culled), 0) << c.Name.toStdString() << " at x" << zoom << " in " << r.x() << ","
                                               << r.y() << " " << r.width() << "x" << r.height();
      }
    }
  }
}

TEST(CulledPlaybackTest, PolyBezierLeavesThePositionWhereItWas) {
  std::vector<TCase> fixtures = Fixtures();
  const auto it = std::find_if(fixtures.begin(), fixtures.end(),
                               [](const TCase& c) { return c.Name == "polybezier_keeps_position"; });
  ASSERT_NE(it, fixtures.end());
  const auto picture = TEmfPicture::Parse(it->Bytes);
  const QRect all(QPoint(0, 0), kImage);
  const QRectF target(QPointF(0, 0), QSizeF(kImage));
  for (const QRectF& area : {QRectF(all), QRectF(150, 0, 42, 144), QRectF(0, 0, 192, 30)}) {
    const QImage image = Draw(all, [&](QPainter& p) { play(p, *picture, target, area); });
    // The picture maps 0..1000 onto the image: the top edge at y = 100 is row 14.
    const auto inked = [&](double x, double y) { return image.pixel(int(x * 191 / 1000), int(y * 143 / 1000)) != qRgb(255, 255, 255); };
    if (area.contains(QPointF(96, 14))) {
      EXPECT_TRUE(inked(500, 100)) << "the line from (100, 100) along the top";
    }
    if (area.contains(QPointF(172, 72))) {
      EXPECT_FALSE(inked(900, 500)) << "no line up the right side";
    }
  }
}

TEST(CulledPlaybackTest, TransfersPlacedInLogicalUnitsCanBeLeftOut) {
  const auto picture = TEmfPicture::Parse(Fixtures().back().Bytes);
  ASSERT_EQ(Fixtures().back().Name, "bitmap_tiles");
  ASSERT_EQ(picture->List().Ops().size(), 10u);  // nine tiles and the stretch mode
  const TEmfCullIndex& index = picture->CullIndex();
  for (std::uint32_t i = 0; i < picture->List().Ops().size(); ++i)
    EXPECT_EQ(index.Cullable(i), picture->List().Ops()[i].Type != rec::SetStretchBltMode) << "record " << i;
}

TEST(CulledPlaybackTest, APathStrokedOrFilledIsLeftOutWhole) {
  const auto picture = TEmfPicture::Parse(HaloedLabels());
  const TEmfCullIndex& index = picture->CullIndex();
  const std::vector<TEmfOp>& ops = picture->List().Ops();
  int bracketed = 0;
  bool inPath = false;
  for (std::uint32_t i = 0; i < ops.size(); ++i) {
    inPath = ops[i].Type == rec::BeginPath || (inPath && ops[i].Type != rec::EndPath);
    if (ops[i].Type == rec::StrokePath || (inPath && ops[i].Type == rec::ExtTextOutW)) {
      EXPECT_TRUE(index.Cullable(i)) << "record " << i;
      ++bracketed;
    }
  }
  EXPECT_EQ(bracketed, 24);
}

TEST(CulledPlaybackTest, PlayInStepsOntoFreshPaintersDrawsWhatOnePlayDraws) {
  const QRect r(20, 10, 150, 120);
  for (const TCase& c : Corpus()) {
    const auto picture = TEmfPicture::TryParse(c.Bytes).Picture;
    if (!picture) continue;
    const QRectF target = Target(2);
    const QImage once = Draw(r, [&](QPainter& p) { play(p, *picture, target, QRectF(r)); });
    QImage stepped(kImage, QImage::Format_ARGB32_Premultiplied);
    stepped.fill(Qt::white);
    TEmfPlay steps(picture, target, QRectF(r));
    int count = 0;
    // A deadline already passed stops each step after a few records.
    while (!steps.Done() && count < 1000000) {
      QPainter painter(&stepped);
      painter.setClipRect(r);
      steps.Resume(painter, TEmfPlay::TClock::time_point::min());
      ++count;
    }
    EXPECT_TRUE(steps.Done()) << c.Name.toStdString();
    EXPECT_GT(count, picture->List().Ops().size() > 16 ? 1 : 0) << c.Name.toStdString();
    EXPECT_EQ(Differing(once, stepped), 0) << c.Name.toStdString();
  }
}

}  // namespace
}  // namespace orvix::emf
