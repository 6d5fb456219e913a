// The printed page, read back from the PDF it becomes: frame, bands, the
// background rule, the layers' order, hidden layers, the scale and the text.

#include "viewer/map_printer.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPalette>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "base/cp1251.h"
#include "document/map_viewer_data.h"
#include "emf/emf_picture.h"
#include "emf/writer/emf_writer.h"
#include "geometry/units.h"
#include "tests/support/pdf_pages.h"

namespace orvix {
namespace {

// Pages are 100 x 80 mm without margins, read back at 254 dpi: 1 pixel = 0.1 mm.
constexpr int kReadDpi = 254;
constexpr QRgb kRed = 0xE01010, kBlue = 0x1010E0, kGreen = 0x10E010;

std::vector<uint8_t> FilledPicture(QRgb Colour, std::u16string_view Label = {}) {
  emf::TEmfWriter w({});
  const uint32_t brush = w.CreateSolidBrush({uint8_t(qRed(Colour)), uint8_t(qGreen(Colour)), uint8_t(qBlue(Colour))});
  w.SelectObject(brush);
  w.SelectObject(emf::stock::kNullPen);
  w.Rectangle({0, 0, 1000, 1000});
  if (!Label.empty()) {
    w.SelectObject(w.CreateFont({.FaceName = u"DejaVu Sans", .Height = -120}));
    w.SetBackgroundTransparent(true);
    w.TextOut({100, 400}, Label);
  }
  return w.Finish();
}

// Three layers, top first: red with a label, blue below it and partly
// beside it, and a hidden green one to the right.
struct TPrintFixture {
  TMapViewerData Document;
  std::vector<std::shared_ptr<const emf::TEmfPicture>> Pictures;

  explicit TPrintFixture(uint32_t Background = 0xFFFFFF) {
    Document.Title = "\xCA\xE0\xF0\xF2\xE0";  // "Карта"
    Document.BackgroundColor = Background;
    Document.SetLayerCount(3);
    AddLayer(0, {200, 600, 500, 300}, FilledPicture(kRed, u"Метка"), true);
    AddLayer(1, {100, 700, 400, 200}, FilledPicture(kBlue), true);
    AddLayer(2, {600, 700, 900, 200}, FilledPicture(kGreen), false);
  }

  void AddLayer(int Index, const TFlatRect& Extent, std::vector<uint8_t> Picture, bool Visible) {
    TMapViewerLayer& layer = Document.Layer(Index);
    layer.Extent = Extent;
    layer.Visible = Visible;
    layer.Transparency = 128;  // the screen's business only
    layer.SetPicture(std::move(Picture));
    Pictures.push_back(emf::TEmfPicture::TryParse(layer.Picture()).Picture);
  }

  // As a window of that client size whose top-left corner shows (0, 800)
  // at one pixel per unit: a unit is about a read-back pixel at 1000 x 600,
  // whose width limits the fit into the map area.
  TPrintJob Job(int ClientWidth = 1000, int ClientHeight = 600) {
    TPrintJob job;
    job.Document = &Document;
    job.View = {{0, 800}, 1.0, ClientWidth, ClientHeight};
    for (int i = Document.LayerCount() - 1; i >= 0; --i)
      if (Document.Layer(i).Visible) job.Layers.push_back(&Document.Layer(i));
    job.Pictures = [this](const TMapViewerLayer& Layer) {
      for (int i = 0; i < Document.LayerCount(); ++i)
        if (&Document.Layer(i) == &Layer) return Pictures[size_t(i)].get();
      return static_cast<const emf::TEmfPicture*>(nullptr);
    };
    return job;
  }
};

void SetUpPdf(QPrinter& Printer, const QString& File, double WidthMm = 100) {
  Printer.setOutputFormat(QPrinter::PdfFormat);
  Printer.setOutputFileName(File);
  Printer.setPageSize(QPageSize(QSizeF(WidthMm, 80), QPageSize::Millimeter));
  Printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Prints the job and reads the page back.
QImage PrintedPage(const TPrintJob& Job, const QString& File, double WidthMm = 100) {
  QPrinter printer(QPrinter::HighResolution);
  SetUpPdf(printer, File, WidthMm);
  PrintMapPage(printer, Job);
  return test::PdfPageImage(File, kReadDpi);
}

// Band heights in read-back pixels, as the page's painter measures them.
std::pair<double, double> BandHeights(const QString& File) {
  QPrinter printer(QPrinter::HighResolution);
  SetUpPdf(printer, File);
  QPainter p(&printer);
  const double toImage = double(kReadDpi) / printer.resolution();
  const std::pair<double, double> bands{TitleBandHeight(p) * toImage, NoticeBandHeight(p) * toImage};
  printer.abort();
  return bands;
}

// Where a map point lands on the read-back page of the job: the view fitted
// into the map area between the bands and centred in it.
QPointF OnPage(const TPrintJob& Job, const TFlatPoint& P, const QString& File) {
  const auto [title, notice] = BandHeights(File);
  const QRect map(0, int(std::lround(title)), 1000, int(std::lround(800 - title - notice)));
  return PagePlacement(Job.View, map).ToPage(P);
}

bool Dark(QRgb P) { return qGray(P) < 96; }

// Rows of a column where a dark line crosses it, runs counted once.
std::vector<int> DarkRows(const QImage& Page, int X) {
  std::vector<int> rows;
  for (int y = 0; y < Page.height(); ++y)
    if (Dark(Page.pixel(X, y)) && (y == 0 || !Dark(Page.pixel(X, y - 1)))) rows.push_back(y);
  return rows;
}

class MapPrinterTest : public ::testing::Test {
protected:
  QTemporaryDir Dir;
  QString File(const char* Name) { return Dir.filePath(QString::fromLatin1(Name)); }
};

TEST_F(MapPrinterTest, FrameAndBothBandsWhateverTheTitle) {
  const auto [title, notice] = BandHeights(File("measure.pdf"));
  for (const char* name : {"Карта", ""}) {
    SCOPED_TRACE(name);
    // A coloured map area must leave the bands' lines alone.
    TPrintFixture map(0x80C0FF);
    map.Document.Title = Utf8ToCp1251(name);
    const QImage page = PrintedPage(map.Job(), File("bands.pdf"));
    ASSERT_NEAR(page.width(), 1000, 1);
    ASSERT_NEAR(page.height(), 800, 1);
    // A column clear of texts and layers crosses the frame's top, the foot of
    // the title band, the head of the notice band and the frame's bottom.
    const std::vector<int> rows = DarkRows(page, 950);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_LE(rows[0], 1);
    EXPECT_NEAR(rows[1], title, 2);
    EXPECT_NEAR(rows[2], page.height() - notice, 2);
    EXPECT_GE(rows[3], page.height() - 3);
    // The frame's sides.
    const int right = page.width() - 1;
    EXPECT_TRUE(Dark(page.pixel(0, 400)) || Dark(page.pixel(1, 400)));
    EXPECT_TRUE(Dark(page.pixel(right, 400)) || Dark(page.pixel(right - 1, 400)));
  }
}

TEST_F(MapPrinterTest, BackgroundFillsTheMapAreaUnlessWhite) {
  const struct {
    uint32_t Value;
    QRgb Expected;
  } cases[] = {
      {0xFFFFFF, 0xFFFFFF},
      {0x80C0FF, 0xFFC080},  // 0x00BBGGRR
      {0xFF000005, QPalette().color(QPalette::Active, QPalette::Base).rgb()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Value);
    TPrintFixture map(c.Value);
    const QImage page = PrintedPage(map.Job(), File("background.pdf"));
    EXPECT_EQ(page.pixel(950, 400) & 0xFFFFFF, c.Expected & 0xFFFFFF);
    // Inside the bands the page stays white.
    EXPECT_EQ(page.pixel(950, 10) & 0xFFFFFF, 0xFFFFFFu);
  }
}

TEST_F(MapPrinterTest, LayersStackAsOnScreenOpaqueAndHiddenOnesStayOff) {
  TPrintFixture map;
  const TPrintJob job = map.Job();
  const QImage page = PrintedPage(job, File("layers.pdf"));
  const auto at = [&](double X, double Y) {
    const QPointF p = OnPage(job, {X, Y}, File("measure.pdf"));
    return page.pixel(int(p.x()), int(p.y())) & 0xFFFFFF;
  };
  EXPECT_EQ(at(300, 350), kRed);   // the top layer covers the one below
  EXPECT_EQ(at(150, 350), kBlue);  // the lower one shows beside it
  EXPECT_EQ(at(450, 650), 0xFFFFFFu);
  EXPECT_TRUE(test::ColourBox(page, kGreen).isEmpty());
  const QRect red = test::ColourBox(page, kRed);
  const QPointF topLeft = OnPage(job, {200, 600}, File("measure.pdf"));
  const QPointF bottomRight = OnPage(job, {500, 300}, File("measure.pdf"));
  EXPECT_NEAR(red.left(), topLeft.x(), 2);
  EXPECT_NEAR(red.right(), bottomRight.x(), 2);
  EXPECT_NEAR(red.top(), topLeft.y(), 2);
  EXPECT_NEAR(red.bottom(), bottomRight.y(), 2);
}

// The whole visible area is printed, centred: a window twice as wide at the
// same scale shows the same area at half the size, and a tall window is
// fitted by its height (the window's width across the page would cut it).
TEST_F(MapPrinterTest, TheVisibleAreaIsFittedIntoTheMapAreaAndCentred) {
  TPrintFixture map;
  const QRect narrow = test::ColourBox(PrintedPage(map.Job(1000), File("narrow.pdf")), kRed);
  const QRect wide = test::ColourBox(PrintedPage(map.Job(2000), File("wide.pdf")), kRed);
  EXPECT_NEAR(wide.width(), narrow.width() / 2.0, 2);
  EXPECT_NEAR(wide.height(), narrow.height() / 2.0, 2);
  // A window showing exactly the red layer prints it in the middle of the
  // map area, as large as the area's height allows.
  TPrintJob job = map.Job(300, 300);
  job.View.Origin = {200, 600};
  const QImage page = PrintedPage(job, File("tall.pdf"));
  const QRect red = test::ColourBox(page, kRed);
  const auto [title, notice] = BandHeights(File("measure.pdf"));
  const double mapHeight = 800 - title - notice;
  EXPECT_NEAR(red.height(), mapHeight, 3);
  EXPECT_NEAR(red.center().x(), 500, 3);
  EXPECT_NEAR(red.center().y(), title + mapHeight / 2, 3);
}

TEST_F(MapPrinterTest, TextStaysTextInThePdf) {
  TPrintFixture map;
  const QString file = File("text.pdf");
  PrintedPage(map.Job(), file);
  const QString text = test::PdfText(file);
  EXPECT_EQ(text.count(QString::fromUtf8("Карта")), 1) << text.toStdString();
  EXPECT_TRUE(text.contains(QString::fromUtf8("Метка"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QString::fromUtf8("OrvixViewer"))) << text.toStdString();
  EXPECT_EQ(test::PdfPageCount(file), 1);
}

// The page is 100 mm wide and shows 1000 map units: a metre map is printed
// at 1:10 000, unless the ellipsoid makes a unit longer at the view's centre.
TEST_F(MapPrinterTest, TheScaleIsPrintedWhereAUnitHasALengthOnTheGround) {
  const struct {
    uint8_t Units;
    std::optional<double> Ground;
    const char* Text;
  } cases[] = {{muMeter, std::nullopt, "Масштаб 1:10 000"}, {muMeter, 1.03, "Масштаб 1:10 300"}, {muNone, std::nullopt, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text ? c.Text : "none");
    TPrintFixture map;
    map.Document.CoordinateUnits = c.Units;
    map.Document.DisplayUnits = muMeter;
    TPrintJob job = map.Job();
    job.Ground = c.Ground;
    const QString file = File("scale.pdf");
    PrintedPage(job, file);
    const QString text = test::PdfText(file);
    if (c.Text) EXPECT_TRUE(text.contains(QString::fromUtf8(c.Text))) << text.toStdString();
    else EXPECT_FALSE(text.contains(QString::fromUtf8("Масштаб"))) << text.toStdString();
  }
}

// The longest horizontal dark run in the rows Top..Bottom of the page.
int LongestDarkRun(const QImage& Page, int Top, int Bottom) {
  int longest = 0;
  for (int y = std::max(Top, 0); y < std::min(Bottom, Page.height()); ++y)
    for (int x = 0, run = 0; x < Page.width(); ++x) {
      run = Dark(Page.pixel(x, y)) ? run + 1 : 0;
      // The frame's lines run the page's width: they are no bar.
      if (run < Page.width() - 20) longest = std::max(longest, run);
    }
  return longest;
}

// A 250 mm page showing 1000 m across (as much as the map area is wide):
// 1:4 000, and the screen's rule (at most 150 / 96 inch) gives a bar of
// 100 m, 25 mm on paper, in the notice band with its length.
TEST_F(MapPrinterTest, TheScaleBarInTheNoticeBandMeasuresThePaper) {
  TPrintFixture map;
  map.Document.CoordinateUnits = muMeter;
  map.Document.DisplayUnits = muMeter;
  const QString file = File("bar.pdf");
  const QImage page = PrintedPage(map.Job(1000, 200), file, 250);
  const QString text = test::PdfText(file);
  EXPECT_TRUE(text.contains(QString::fromUtf8("Масштаб 1:4 000"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QString::fromUtf8("100 м"))) << text.toStdString();
  const auto [title, notice] = BandHeights(File("measure.pdf"));
  const int band = int(800 - notice);
  // 0.1 mm per read-back pixel.
  EXPECT_NEAR(LongestDarkRun(page, band + 2, 800 - 2), 250, 3);
}

TEST(PageOrientation, FollowsTheWindowsShapeUnlessGiven) {
  EXPECT_TRUE(LandscapeFor(TPageOrientation::poAuto, 1280, 800));
  EXPECT_FALSE(LandscapeFor(TPageOrientation::poAuto, 600, 900));
  EXPECT_FALSE(LandscapeFor(TPageOrientation::poAuto, 700, 700));
  EXPECT_FALSE(LandscapeFor(TPageOrientation::poPortrait, 1280, 800));
  EXPECT_TRUE(LandscapeFor(TPageOrientation::poLandscape, 600, 900));
}

TEST_F(MapPrinterTest, AFailureAbortsTheJobAndLeavesNoFile) {
  TPrintFixture map;
  TPrintJob job = map.Job();
  job.Pictures = [](const TMapViewerLayer&) -> const emf::TEmfPicture* { throw std::runtime_error("сбой"); };
  const QString file = File("failed.pdf");
  QPrinter printer(QPrinter::HighResolution);
  SetUpPdf(printer, file);
  EXPECT_THROW(PrintMapPage(printer, job), std::runtime_error);
  EXPECT_FALSE(QFile::exists(file));
}

}  // namespace
}  // namespace orvix
