// `orvix render` as users call it: the PNG it writes, the printed page of a
// map it writes as PDF, and how it refuses bad input.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "base/memory_stream.h"
#include "document/map_viewer_data.h"
#include "emf/writer/emf_writer.h"
#include "tests/support/one_layer_map.h"
#include "tests/support/pdf_pages.h"

namespace {

const QString kPicture = QStringLiteral(ORVIX_SOURCE_DIR "/tests/emf/data/writer/writer_shapes16.emf");

QString ToolPath() { return QStringLiteral(ORVIX_TOOL); }

struct ToolRun {
  int status = -1;
  QString errors;
};

// With a file size limit, writes past it fail as on a full disk.
ToolRun RunCommand(const QStringList& args, rlim_t fileSizeLimit = RLIM_INFINITY) {
  QProcess process;
  process.setChildProcessModifier([fileSizeLimit] {
    if (fileSizeLimit == RLIM_INFINITY) return;
    std::signal(SIGXFSZ, SIG_IGN);  // a failed write, not a killed process
    const rlimit limit{fileSizeLimit, fileSizeLimit};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  });
  process.start(ToolPath(), args);
  EXPECT_TRUE(process.waitForFinished(30000));
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardError())};
}

ToolRun RunTool(const QStringList& args, rlim_t fileSizeLimit = RLIM_INFINITY) {
  return RunCommand(QStringList{"render"} + args, fileSizeLimit);
}

void WriteText(const QString& path, const char* text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

class RenderCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    if (ToolPath().isEmpty()) GTEST_SKIP() << "the orvix tool is not built in this build tree";
  }
};

TEST_F(RenderCommandTest, WritesThePictureOverTheBackground) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString out = dir.filePath("out.png");
  const ToolRun run = RunTool({kPicture, "--size", "400x300", "--background", "#102030", "-o", out});
  ASSERT_EQ(run.status, 0) << run.errors.toStdString();
  const QImage image(out);
  ASSERT_EQ(image.size(), QSize(400, 300));
  // Unpainted pixels keep the background; the picture paints its areas.
  EXPECT_EQ(image.pixel(210, 140) & 0xFFFFFF, 0x102030u);  // between the features
  EXPECT_EQ(image.pixel(50, 50) & 0xFFFFFF, 0xC8E6AAu);    // the district's fill
}

TEST_F(RenderCommandTest, DefaultBackgroundIsWhite) {
  QTemporaryDir dir;
  const QString out = dir.filePath("out.png");
  ASSERT_EQ(RunTool({"--size", "80X60", kPicture, "-o", out}).status, 0);
  EXPECT_EQ(QImage(out).pixel(42, 28) & 0xFFFFFF, 0xFFFFFFu);
}

// --view zooms into part of the picture, given in the picture's own pixels.
TEST_F(RenderCommandTest, AViewShowsThatPartOfThePictureFittedIntoTheImage) {
  QTemporaryDir dir;
  // 400 x 200 pixels, its top-left quarter red.
  orvix::emf::TEmfWriter w({.LogicalWidth = 1000, .LogicalHeight = 500, .WidthPx = 400, .HeightPx = 200, .Device = {}});
  w.SelectObject(w.CreateSolidBrush({255, 0, 0}));
  w.SelectObject(orvix::emf::stock::kNullPen);
  w.Rectangle({0, 0, 500, 250});
  const QString picture = dir.filePath("quarter.emf"), out = dir.filePath("out.png");
  ASSERT_TRUE(orvix::test::WriteBytes(picture, w.Finish()));
  const struct {
    const char* view;
    QRgb centre, corner;
  } cases[] = {
      {"0,0,200,100", 0xFF0000, 0xFF0000},    // the red quarter fills the image
      {"200,100,0,0", 0xFF0000, 0xFF0000},    // edges in either order
      {"200,100,400,200", 0xFFFFFF, 0xFFFFFF},
      {"100,50,300,150", 0xFFFFFF, 0xFF0000},  // centred on the quarter's corner
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view);
    const ToolRun run = RunTool({picture, "--size", "100x50", "--view", c.view, "-o", out});
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    const QImage image(out);
    EXPECT_EQ(image.pixel(52, 27) & 0xFFFFFF, c.centre);
    EXPECT_EQ(image.pixel(2, 2) & 0xFFFFFF, c.corner);
  }
}

TEST_F(RenderCommandTest, RefusesBadInputWithAMessage) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString out = dir.filePath("out.png");
  const QString notEmf = dir.filePath("not.emf");
  {
    QFile f(notEmf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(200, 'x'));
  }
  struct Case {
    const char* name;
    QStringList args;
    int status;
  };
  const Case cases[] = {
      {"no arguments", {}, 2},
      {"no size", {kPicture, "-o", out}, 2},
      {"no output", {kPicture, "--size", "10x10"}, 2},
      {"size without value", {kPicture, "-o", out, "--size"}, 2},
      {"zero size", {kPicture, "--size", "0x10", "-o", out}, 2},
      {"huge size", {kPicture, "--size", "20000x10", "-o", out}, 2},
      {"size without height", {kPicture, "--size", "10", "-o", out}, 2},
      {"negative size", {kPicture, "--size", "-5x10", "-o", out}, 2},
      {"bad colour", {kPicture, "--size", "10x10", "--background", "#12345", "-o", out}, 2},
      {"colour not hex", {kPicture, "--size", "10x10", "--background", "#GG0000", "-o", out}, 2},
      {"unknown option", {kPicture, "--size", "10x10", "--dpi", "96", "-o", out}, 2},
      {"view of three numbers", {kPicture, "--size", "10x10", "--view", "0,0,10", "-o", out}, 2},
      {"view without height", {kPicture, "--size", "10x10", "--view", "0,5,10,5", "-o", out}, 2},
      {"view not numbers", {kPicture, "--size", "10x10", "--view", "0,0,1e999,a", "-o", out}, 2},
      {"two inputs", {kPicture, kPicture, "--size", "10x10", "-o", out}, 2},
      {"missing file", {dir.filePath("none.emf"), "--size", "10x10", "-o", out}, 1},
      {"not a picture", {notEmf, "--size", "10x10", "-o", out}, 1},
      {"unwritable output", {kPicture, "--size", "10x10", "-o", dir.filePath("no/such/dir/out.png")}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_FALSE(run.errors.trimmed().isEmpty());
    EXPECT_FALSE(QFile::exists(out));
  }
}

// A square map, 400 x 400 units, of one red layer with a label; with a
// password when one is given.
QString WriteMap(const QTemporaryDir& Dir, const std::string& Password = {}) {
  const QString path = Dir.filePath(Password.empty() ? "map.orvixmap" : "locked.orvixmap");
  EXPECT_TRUE(orvix::test::WriteBytes(path, orvix::test::PackedOneLayerMap({.Title = "\xD1\xE5\xE2\xE5\xF0",  // "Север"
                                                                            .Label = u"Псков",
                                                                            .Fill = {224, 16, 16},
                                                                            .Extent = {0, 400, 400, 0},
                                                                            .Password = Password})));
  return path;
}

TEST_F(RenderCommandTest, PrintsAMapAsTheViewerWouldForAWindowOfThatSize) {
  QTemporaryDir dir;
  const QString map = WriteMap(dir);
  const QString square = dir.filePath("square.pdf"), wide = dir.filePath("wide.pdf");
  ToolRun run = RunTool({map, "--print", "--window", "400x400", "-o", square});
  ASSERT_EQ(run.status, 0) << run.errors.toStdString();
  run = RunTool({map, "--print", "--window", "800x400", "--orientation", "portrait", "-o", wide});
  ASSERT_EQ(run.status, 0) << run.errors.toStdString();
  // Left to itself the page takes the window's shape.
  const QString turned = dir.filePath("turned.pdf");
  run = RunTool({map, "--print", "--window", "800x400", "-o", turned});
  ASSERT_EQ(run.status, 0) << run.errors.toStdString();
  const QImage landscape = orvix::test::PdfPageImage(turned, 30);
  EXPECT_GT(landscape.width(), landscape.height());
  const QImage portrait = orvix::test::PdfPageImage(square, 30);
  EXPECT_LT(portrait.width(), portrait.height());

  // Text stays text: the title and the map's label are in the text layer.
  const QString text = orvix::test::PdfText(square);
  EXPECT_TRUE(text.contains(QString::fromUtf8("Север"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QString::fromUtf8("Псков"))) << text.toStdString();
  EXPECT_FALSE(QFile::exists(square + ".partial"));

  // The whole map fills the square window's width; the wide window shows it
  // at the same scale, so the page shows it at half the size, centred.
  const QRect full = orvix::test::ColourBox(orvix::test::PdfPageImage(square, 30), 0xE01010);
  const QRect half = orvix::test::ColourBox(orvix::test::PdfPageImage(wide, 30), 0xE01010);
  // Only the page's margins (10 mm of 210) are left beside the map.
  EXPECT_GT(full.width(), portrait.width() * 88 / 100);
  EXPECT_NEAR(half.width(), full.width() / 2.0, 2);
  EXPECT_NEAR(half.left() - full.left(), full.width() / 4.0, 2);
}

// A halo is drawn as a path: each haloed label is one text of the printed page.
TEST_F(RenderCommandTest, PrintsEachHaloedLabelOnce) {
  QTemporaryDir dir;
  WriteText(dir.filePath("places.geojson"), R"({"type": "FeatureCollection", "features": [
    {"type": "Feature", "properties": {"name": "Псков"}, "geometry": {"type": "Point", "coordinates": [28.3, 57.8]}},
    {"type": "Feature", "properties": {"name": "Остров"}, "geometry": {"type": "Point", "coordinates": [28.4, 57.3]}}]})");
  WriteText(dir.filePath("map.json"), R"({"title": "Север", "layers": [{"objects": {"source": "places.geojson"},
    "style": {"label": "{name}", "halo": "#FFFFFF", "haloWidth": 3, "fontSize": 20}}]})");
  const QString map = dir.filePath("map.orvixmap"), pdf = dir.filePath("map.pdf");
  ToolRun run = RunCommand({"pack", dir.filePath("map.json"), "--map-only", "-o", map});
  ASSERT_EQ(run.status, 0) << run.errors.toStdString();
  run = RunTool({map, "--print", "-o", pdf});
  ASSERT_EQ(run.status, 0) << run.errors.toStdString();
  const QString text = orvix::test::PdfText(pdf);
  EXPECT_EQ(text.count(QString::fromUtf8("Псков")), 1) << text.toStdString();
  EXPECT_EQ(text.count(QString::fromUtf8("Остров")), 1) << text.toStdString();
}

// A map of two layers, one shown below view scale 2 and one from it on: each
// view prints the layer of its scale alone.
TEST_F(RenderCommandTest, PrintsAGivenViewWithTheLayersOfItsScale) {
  QTemporaryDir dir;
  orvix::TMapViewerData document;
  document.SetLayerCount(2);
  const struct {
    orvix::emf::TEmfColor colour;
    double low, high;
  } layers[] = {{{224, 16, 16}, 0, 2}, {{16, 160, 16}, 2, 0}};
  for (int i = 0; i < 2; ++i) {
    orvix::emf::TEmfWriter w({});
    w.SelectObject(w.CreateSolidBrush(layers[i].colour));
    w.SelectObject(orvix::emf::stock::kNullPen);
    w.Rectangle({0, 0, 1000, 1000});
    orvix::TMapViewerLayer& layer = document.Layer(i);
    layer.Visible = 1;
    layer.Extent = {0, 400, 400, 0};
    layer.LowScale = layers[i].low;
    layer.HighScale = layers[i].high;
    layer.SetPicture(w.Finish());
  }
  orvix::TMemoryStream stream;
  document.SaveToStream(stream);
  const QString map = dir.filePath("scales.orvixmap");
  ASSERT_TRUE(orvix::test::WriteBytes(map, stream.TakeBytes()));
  const struct {
    const char* view;  // into a 400 x 400 window
    QRgb shown, hidden;
  } cases[] = {
      {"0,400,400,0", 0xE01010, 0x10A010},  // scale 1
      {"100,300,200,200", 0x10A010, 0xE01010},  // scale 4
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view);
    const QString pdf = dir.filePath("view.pdf");
    const ToolRun run = RunTool({map, "--print", "--window", "400x400", "--view", c.view, "-o", pdf});
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    const QImage page = orvix::test::PdfPageImage(pdf, 30);
    EXPECT_FALSE(orvix::test::ColourBox(page, c.shown).isEmpty());
    EXPECT_TRUE(orvix::test::ColourBox(page, c.hidden).isEmpty());
  }
  // The zoomed view shows a quarter of the map's width across the page.
  const QImage whole = orvix::test::PdfPageImage(dir.filePath("view.pdf"), 30);
  EXPECT_GT(orvix::test::ColourBox(whole, 0x10A010).width(), whole.width() * 9 / 10);
}

TEST_F(RenderCommandTest, ScreenIsTheWindowsPictureOfTheWholeMap) {
  QTemporaryDir dir;
  const QString out = dir.filePath("view.png");
  const ToolRun run = RunTool({WriteMap(dir), "--screen", "--window", "300x200", "-o", out});
  ASSERT_EQ(run.status, 0) << run.errors.toStdString();
  const QImage view(out);
  ASSERT_EQ(view.size(), QSize(300, 200));
  // The square map fills the window's height, centred, on the map's background.
  const QRect red = orvix::test::ColourBox(view, 0xE01010);
  EXPECT_NEAR(red.height(), 200, 1);
  EXPECT_NEAR(red.left(), 50, 1);
  EXPECT_EQ(view.pixel(10, 100), qRgb(255, 255, 255));
}

TEST_F(RenderCommandTest, PrintingRefusesBadInputAndLeavesNoFile) {
  QTemporaryDir dir;
  const QString map = WriteMap(dir), locked = WriteMap(dir, "abc");
  const QString out = dir.filePath("out.pdf");
  const struct {
    const char* name;
    QStringList args;
    int status;
  } cases[] = {
      {"no output", {map, "--print"}, 2},
      {"bad window", {map, "--print", "--window", "0x400", "-o", out}, 2},
      {"window without value", {map, "--print", "-o", out, "--window"}, 2},
      {"bad view", {map, "--print", "--view", "0;0;10;10", "-o", out}, 2},
      {"bad orientation", {map, "--print", "--orientation", "sideways", "-o", out}, 2},
      {"missing map", {dir.filePath("none.orvixmap"), "--print", "-o", out}, 1},
      {"not a map", {kPicture, "--print", "-o", out}, 1},
      {"password missing", {locked, "--print", "-o", out}, 1},
      {"password wrong", {locked, "--print", "--password", "ABC", "-o", out}, 1},
      {"unwritable output", {map, "--print", "-o", dir.filePath("no/such/dir/out.pdf")}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_FALSE(run.errors.trimmed().isEmpty());
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_FALSE(QFile::exists(out + ".partial"));
  }
  EXPECT_EQ(RunTool({locked, "--print", "--password", "abc", "-o", out}).status, 0);
  EXPECT_TRUE(QFile::exists(out));
}

QByteArray Contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteContents(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Both forms write their output under a name of its own and give it the
// output's name only when complete: a write that fails (here on a file size
// limit) leaves nothing behind and an existing output as it was, and a file
// named like a partial output of an earlier run is never touched.
TEST_F(RenderCommandTest, OutputsAppearWholeOrNotAtAll) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString map = WriteMap(dir);
  const QString png = dir.filePath("out.png"), pdf = dir.filePath("out.pdf");
  WriteContents(pdf + ".partial", "left by a crash");
  const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
  struct Case {
    const char* name;
    QString output;
    QStringList args;
    bool existing;
    rlim_t limit;
    int status;
  };
  const QStringList pngArgs{kPicture, "--size", "1000x800", "-o", png};
  const QStringList pdfArgs{map, "--print", "-o", pdf};
  const Case cases[] = {
      {"picture, write fails", png, pngArgs, false, 1024, 1},
      {"picture, write fails over an output", png, pngArgs, true, 1024, 1},
      {"picture over an output", png, pngArgs, true, RLIM_INFINITY, 0},
      {"print, write fails", pdf, pdfArgs, false, 1024, 1},
      {"print, write fails over an output", pdf, pdfArgs, true, 1024, 1},
      {"print over an output", pdf, pdfArgs, true, RLIM_INFINITY, 0},
      {"print fails before writing", pdf, {kPicture, "--print", "-o", pdf}, true, RLIM_INFINITY, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(png);
    QFile::remove(pdf);
    if (c.existing) WriteContents(c.output, "earlier output");
    const ToolRun run = RunTool(c.args, c.limit);
    EXPECT_EQ(run.status, c.status) << run.errors.toStdString();
    const QByteArray now = Contents(c.output);
    if (c.status == 0) EXPECT_GT(now.size(), 1024);
    else if (c.existing) EXPECT_EQ(now, "earlier output");
    else EXPECT_FALSE(QFile::exists(c.output));
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    left.removeAll(QFileInfo(c.output).fileName());
    EXPECT_EQ(left.join(' ').toStdString(), files.join(' ').toStdString());
  }
  EXPECT_EQ(Contents(pdf + ".partial"), "left by a crash");
}

// An output that is a folder is refused, and the folder stays as it is.
TEST_F(RenderCommandTest, AFolderIsNoOutput) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString map = WriteMap(dir);
  const QString folder = dir.filePath("out");
  ASSERT_TRUE(QDir(dir.path()).mkdir("out"));
  WriteContents(folder + "/inside", "x");
  for (const QStringList& args : {QStringList{kPicture, "--size", "10x10", "-o", folder},
                                  QStringList{map, "--print", "-o", folder}}) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.errors.contains(folder)) << run.errors.toStdString();
    EXPECT_EQ(Contents(folder + "/inside"), "x");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(' ').toStdString(),
              "map.orvixmap out");
  }
}

}  // namespace
