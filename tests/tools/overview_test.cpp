// The overview a packed viewer shows before its map is read: its resource,
// what `pack` draws into it, and the window that shows it while the map is
// held back and then switches to the map's own drawing.
#include <QApplication>
#include <QImage>
#include <QListView>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>
#include <iterator>
#include <thread>

#include "base/memory_stream.h"
#include "document/map_overview.h"
#include "document/map_viewer_data.h"
#include "tests/support/image_compare.h"
#include "tools/orvix/overview_pyramid.h"
#include "viewer/main_window.h"
#include "viewer/map_viewer.h"
#include "viewer/overview_picture.h"

namespace orvix {
namespace {

// Builds one small overview from the demo map and checks its byte format, the maps that get none,
// and the window that shows it before the map. The same demo bytes feed the overview and the
// window's reader, so the two drawings can be compared pixel by pixel. In the window tests the
// reader blocks on a promise, which holds the form in its loading state until the test fulfils it.
// The checks on the overview must therefore run before the release, and those on the document
// after loading has ended.
std::vector<uint8_t> DemoMap() {
  std::ifstream in(ORVIX_DEMO_MAP, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Small levels and tiles, so that a view crosses several of them.
constexpr tool::TOverviewShape kSmallShape{512, 2, 128, 0};

TMapOverview DemoOverview() {
  TMapViewerData document;
  TMemoryStream in(DemoMap());
  document.LoadFromStream(in);
  // An empty result is turned into an exception, because ASSERT macros need a function returning
  // void and this one returns the overview.
  std::optional<TMapOverview> overview = tool::MakeMapOverview(document, "Демо", kSmallShape);
  if (!overview) throw std::runtime_error("no overview");
  return std::move(*overview);
}

// The static is built on the first call and reused afterwards. If building throws, it stays unset
// and the next call tries again.
const TMapOverview& SharedOverview() {
  static const TMapOverview overview = DemoOverview();
  return overview;
}

TEST(MapOverviewTest, ReadsWhatWasWrittenAndRefusesDamage) {
  const TMapOverview& o = SharedOverview();
  ASSERT_EQ(o.Levels.size(), 2u);
  // A level covers Area, while the 512 of the shape applies to Extent, so the level's pixels per
  // map unit are multiplied by the extent's longer side. If the area were 10% longer than the
  // extent, the level would be about 563 pixels long and the result still 512.
  EXPECT_NEAR(std::max(o.Levels[0].Width, o.Levels[0].Height) /
                  std::max(o.Area.Right - o.Area.Left, o.Area.Top - o.Area.Bottom) *
                  std::max(o.Extent.Right - o.Extent.Left, o.Extent.Top - o.Extent.Bottom),
              512, 2);
  // The pixel counts are whole numbers, so doubling may be off by one from rounding.
  EXPECT_NEAR(o.Levels[1].Width, 2 * o.Levels[0].Width, 1);
  const std::vector<uint8_t> bytes = FormatMapOverview(o);
  const std::optional<TMapOverview> back = ParseMapOverview(bytes, nullptr);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Extent, o.Extent);
  EXPECT_EQ(back->Area, o.Area);
  EXPECT_EQ(back->Title, "Демо");
  ASSERT_EQ(back->Levels.size(), 2u);
  ASSERT_EQ(back->Levels[1].Tiles.size(), o.Levels[1].Tiles.size());
  for (size_t i = 0; i < o.Levels[1].Tiles.size(); ++i)
    EXPECT_TRUE(std::ranges::equal(back->Levels[1].Tiles[i], o.Levels[1].Tiles[i]));

  // Offsets: extent at 8, the level count after the title, the first level after it.
  const size_t levels = 8 + 10 * 8 + 4 + 4 + o.Title.size();
  // Works on a fresh copy, so each case carries a single damage, and writes the value low byte
  // first. The title takes eight bytes in UTF-8, so here levels is 8 + 80 + 4 + 4 + 8 = 104.
  const auto patched = [&](size_t at, uint32_t value) {
    std::vector<uint8_t> b = bytes;
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(value >> (8 * i));
    return b;
  };
  // One byte too few and one too many must both be refused: the record has to end exactly where
  // its contents do.
  std::vector<uint8_t> truncated(bytes.begin(), bytes.end() - 1), longer = bytes, badMagic = bytes;
  longer.push_back(0);
  badMagic[0] = 'X';
  std::vector<uint8_t> flatExtent = bytes, areaInside = bytes;
  // Coordinates are eight-byte doubles in the order Left, Top, Right, Bottom, so the extent's
  // start at 8, 16, 24 and 32 and the area follows at 40.
  std::copy_n(bytes.begin() + 8, 8, flatExtent.begin() + 24);  // Right := Left
  std::copy_n(bytes.begin() + 24, 8, areaInside.begin() + 40);  // the area's Left := the extent's Right
  for (const std::vector<uint8_t>& damaged :
       {truncated, longer, badMagic, flatExtent, areaInside, patched(levels, 0), patched(levels, 7),
        patched(levels + 4, 0), patched(levels + 4, kMaxOverviewSide + 1), patched(levels + 12, 8),
        patched(levels + 12, 16),  // far more tiles than bytes
        patched(levels + 16, 0xFFFFFFF0),
        std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20)})
    EXPECT_FALSE(ParseMapOverview(damaged, nullptr));
  EXPECT_FALSE(ReadMapOverview(nullptr));
}

TEST(MapOverviewTest, AMapWithAPasswordOrNothingVisibleHasNone) {
  TMapViewerData document;
  TMemoryStream in(DemoMap());
  document.LoadFromStream(in);
  document.Password = "secret";
  EXPECT_FALSE(tool::MakeMapOverview(document, "", kSmallShape));
  document.Password.clear();
  // A small map is read about as soon as the window is there.
  EXPECT_FALSE(tool::MakeMapOverview(document, "", {}));
  // This shape gave an overview of the same map in DemoOverview, so hiding the layers is what
  // makes the result empty.
  for (int i = 0; i < document.LayerCount(); ++i) document.Layer(i).Visible = 0;
  EXPECT_FALSE(tool::MakeMapOverview(document, "", kSmallShape));
}

// The map's reading waits until the test lets it go on.
struct THeldMap {
  std::promise<void> Release;
  // Initialised from Release, so it must stay declared after it. A shared future can be copied
  // into the reader's lambda.
  std::shared_future<void> Released = Release.get_future().share();
  TViewerStartup Startup() {
    return {[map = DemoMap(), released = Released] {
              released.wait();
              return std::make_unique<TMemoryStream>(map);
            },
            [](const QString&, const std::string&) { return true; }, nullptr, {}, {}, nullptr,
            [] { return std::optional<TMapOverview>(SharedOverview()); }};
  }
};

// Sleeps up to 2000 times for 2 ms, so it gives up after four seconds or more without failing;
// callers must check Loading() themselves. Events have to be processed here because the test runs
// no event loop.
void WaitForMap(TOrvixViewerForm& Form) {
  for (int i = 0; i < 2000 && Form.Loading(); ++i) {
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

QImage Shown(TMapViewer& Viewer) {
  Viewer.FinishRendering();
  return Viewer.GetContentBitmap().copy(0, 0, Viewer.ClientWidth(), Viewer.ClientHeight());
}

TEST(OverviewWindowTest, ShowsTheOverviewFirstAndThenTheMapInItsPlace) {
  THeldMap held;
  TOrvixViewerForm form(held.Startup());
  form.resize(900, 700);
  form.show();
  QApplication::processEvents();
  TMapViewer& viewer = *form.MapViewer;
  ASSERT_TRUE(form.Loading());
  EXPECT_TRUE(viewer.ShowsOverview());
  EXPECT_EQ(viewer.Document(), nullptr);
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Демо"));
  EXPECT_EQ(viewer.FullExtent(), SharedOverview().Extent);

  // One level's pixels one to one on the screen, its corner on a pixel.
  const TMapOverview& o = SharedOverview();
  const double scale = o.Levels[0].Scale(o.Area);
  // At this scale 40 / scale map units are 40 pixels, so the view starts at pixel (40, 30) of the
  // level. Top is reduced because map y grows upwards.
  const TFlatPoint corner{o.Area.Left + 40 / scale, o.Area.Top - 30 / scale};
  viewer.SetView(corner, TZoomMode::zmNone, scale);
  const QImage overview = Shown(viewer);
  const QRgb back = viewer.Color().rgb();
  int drawn = 0;
  for (int y = 0; y < overview.height(); ++y)
    for (int x = 0; x < overview.width(); ++x) drawn += overview.pixel(x, y) != back;
  // At least a twentieth of the view must differ from the background, or the later comparison
  // could pass on two blank pictures.
  EXPECT_GT(drawn, overview.width() * overview.height() / 20);

  // Zooming works on the overview while the map is read.
  viewer.ZoomInStep(std::nullopt, TZoomMode::zmNone, false);
  EXPECT_GT(viewer.ViewScale(), scale);
  EXPECT_TRUE(form.Loading());
  // Undoes the zoom step, so that the map is later drawn in the very view the overview was
  // captured in.
  viewer.SetView(corner, TZoomMode::zmNone, scale);

  held.Release.set_value();
  WaitForMap(form);
  ASSERT_FALSE(form.Loading());
  EXPECT_FALSE(viewer.ShowsOverview());
  ASSERT_NE(viewer.Document(), nullptr);
  EXPECT_TRUE(form.Initialized);
  EXPECT_EQ(form.ListView->model()->rowCount(), viewer.Document()->LayerCount());
  EXPECT_EQ(viewer.ViewScale(), scale);
  QImage vectors = Shown(viewer);
  // Where the overview has pixels: past its area the map's pictures may draw more.
  const QRect covered = QRect(-40, -30, o.Levels[0].Width, o.Levels[0].Height).intersected(vectors.rect());
  // The view began 40 pixels right of and 30 below the level's corner, so in window coordinates
  // the level starts at (-40, -30).
  const test::ImageAgreement agreement =
      test::CompareImages(overview.copy(covered), vectors.copy(covered), test::kColourTolerance, back);
  if (agreement.Worst() < 0.99) {
    overview.save(QString(ORVIX_TEST_OUTPUT_DIR) + "/overview_shown.png");
    vectors.save(QString(ORVIX_TEST_OUTPUT_DIR) + "/overview_vectors.png");
  }
  if (agreement.Worst() < 0.99)
    test::SaveDiffImage(overview, vectors, QString(ORVIX_TEST_OUTPUT_DIR) + "/overview_diff.png");
  EXPECT_GE(agreement.Worst(), 0.99) << agreement.drawn << " drawn pixels";
}

TEST(OverviewWindowTest, ObjectInformationWaitsForTheMap) {
  THeldMap held;
  TOrvixViewerForm form(held.Startup());
  form.show();
  QApplication::processEvents();
  ASSERT_TRUE(form.Loading());
  // The release comes from a second thread because GetQuickInfo is expected to hold up this one
  // until the map is there. The delay lets the call start first.
  std::thread release([&held] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    held.Release.set_value();
  });
  QString text;
  const TFlatRect e = SharedOverview().Extent;
  form.MapViewer->GetQuickInfo({(e.Left + e.Right) / 2, (e.Top + e.Bottom) / 2}, text);
  release.join();
  EXPECT_FALSE(form.Loading());
  EXPECT_FALSE(form.MapViewer->ShowsOverview());
  EXPECT_TRUE(form.Initialized);
}

}  // namespace
}  // namespace orvix
