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

#include "document/cp1251.h"
#include "document/map_viewer_data.h"
#include "emf/emf_picture.h"
#include "emf/writer/emf_writer.h"
#include "geometry/units.h"
#include "tests/support/pdf_pages.h"

namespace orvix {
namespace {

// Pages are 100 x 80 mm without margins, read back at 254 dpi: 1 pixel = 0.1 mm.
constexpr int ReadDpi = 254;
constexpr QRgb Red = 0xE01010, Blue = 0x1010E0, Green = 0x10E010;

std::vector<uint8_t> FilledPicture(QRgb Colour, std::u16string_view Label = {}) {
  emf::TEmfWriter w({});
  const uint32_t brush = w.CreateSolidBrush({uint8_t(qRed(Colour)), uint8_t(qGreen(Colour)), uint8_t(qBlue(Colour))});
  w.SelectObject(brush);
  w.SelectObject(emf::stock::NullPen);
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
    AddLayer(0, {200, 600, 500, 300}, FilledPicture(Red, u"Метка"), true);
    AddLayer(1, {100, 700, 400, 200}, FilledPicture(Blue), true);
    AddLayer(2, {600, 700, 900, 200}, FilledPicture(Green), false);
  }

  void AddLayer(int Index, const TFlatRect& Extent, std::vector<uint8_t> Picture, bool Visible) {
    TMapViewerLayer& layer = Document.Layer(Index);
    layer.Extent = Extent;
    layer.Visible = Visible;
    layer.Transparency = 128;  // the screen's business only
    layer.SetPicture(std::move(Picture));
    Pictures.push_back(emf::TEmfPicture::TryParse(layer.Picture()).Picture);
  }

  // As a window of that client width whose top-left corner shows (0, 800)
  // at one pixel per unit: a unit is about a read-back pixel at 1000.
  TPrintJob Job(int ClientWidth = 1000) {
    TPrintJob job;
    job.Document = &Document;
    job.View = {{0, 800}, 1.0, ClientWidth};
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

void SetUpPdf(QPrinter& Printer, const QString& File) {
  Printer.setOutputFormat(QPrinter::PdfFormat);
  Printer.setOutputFileName(File);
  Printer.setPageSize(QPageSize(QSizeF(100, 80), QPageSize::Millimeter));
  Printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Prints the job and reads the page back.
QImage PrintedPage(const TPrintJob& Job, const QString& File) {
  QPrinter printer(QPrinter::HighResolution);
  SetUpPdf(printer, File);
  PrintMapPage(printer, Job);
  return test::PdfPageImage(File, ReadDpi);
}

// Band heights in read-back pixels, as the page's painter measures them.
std::pair<double, double> BandHeights(const QString& File) {
  QPrinter printer(QPrinter::HighResolution);
  SetUpPdf(printer, File);
  QPainter p(&printer);
  const double toImage = double(ReadDpi) / printer.resolution();
  const std::pair<double, double> bands{TitleBandHeight(p) * toImage, NoticeBandHeight(p) * toImage};
  printer.abort();
  return bands;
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
  const QImage page = PrintedPage(map.Job(), File("layers.pdf"));
  EXPECT_EQ(page.pixel(300, 450) & 0xFFFFFF, Red);   // the top layer covers the one below
  EXPECT_EQ(page.pixel(150, 450) & 0xFFFFFF, Blue);  // the lower one shows beside it
  EXPECT_EQ(page.pixel(450, 150) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_TRUE(test::ColourBox(page, Green).isEmpty());
  const QRect red = test::ColourBox(page, Red);
  EXPECT_NEAR(red.left(), 200, 2);
  EXPECT_NEAR(red.right(), 500, 2);
  EXPECT_NEAR(red.top(), 200, 2);
  EXPECT_NEAR(red.bottom(), 500, 2);
}

TEST_F(MapPrinterTest, AWindowTwiceAsWidePrintsTheSameAreaAtHalfTheSize) {
  TPrintFixture map;
  const QRect narrow = test::ColourBox(PrintedPage(map.Job(1000), File("narrow.pdf")), Red);
  const QRect wide = test::ColourBox(PrintedPage(map.Job(2000), File("wide.pdf")), Red);
  EXPECT_NEAR(wide.left(), narrow.left() / 2.0, 2);
  EXPECT_NEAR(wide.width(), narrow.width() / 2.0, 2);
  EXPECT_NEAR(wide.top(), narrow.top() / 2.0, 2);
  EXPECT_NEAR(wide.height(), narrow.height() / 2.0, 2);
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
