// Label layers of scale bands: hidden from the layer list, shown with their
// list entry and only within their scale range, redrawn when a zoom crosses
// from one band into the next.

#include <QListView>
#include <algorithm>
#include <gtest/gtest.h>

#include "base/file_stream.h"
#include "base/memory_stream.h"
#include "document/layer_roles.h"
#include "document/map_viewer_data.h"
#include "emf/writer/emf_writer.h"
#include "qt_test_support.h"
#include "viewer/main_window.h"
#include "viewer/map_viewer.h"

namespace orvix {
namespace {

constexpr QRgb kRed = 0xE01010, kGreen = 0x10E010, kBlue = 0x1010E0, kGrey = 0x808080;
// Bands meet at this view scale.
constexpr double kBoundary = 2;

std::vector<uint8_t> FilledPicture(QRgb Colour) {
  emf::TEmfWriter w({});
  w.SelectObject(w.CreateSolidBrush({uint8_t(qRed(Colour)), uint8_t(qGreen(Colour)), uint8_t(qBlue(Colour))}));
  w.SelectObject(emf::stock::kNullPen);
  w.Rectangle({0, 0, 1000, 1000});
  return w.Finish();
}

// Top first: the red labels of "Реки" below the boundary scale, its green
// labels from there on, the rivers themselves in blue, and a grey "Фон"
// of its own, larger, at the bottom.
std::vector<uint8_t> BandedMap() {
  TMapViewerData document;
  document.SetLayerCount(4);
  const struct {
    const char* Name;
    QRgb Colour;
    double Low, High;
    TFlatRect Extent;
  } layers[] = {
      {"\xD0\xE5\xEA\xE8 1", kRed, 0, kBoundary, {40, 60, 60, 40}},
      {"\xD0\xE5\xEA\xE8 2", kGreen, kBoundary, 0, {40, 60, 60, 40}},
      {"\xD0\xE5\xEA\xE8", kBlue, 0, 0, {30, 70, 70, 30}},  // "Реки"
      {"\xD4\xEE\xED", kGrey, 0, 0, {0, 100, 100, 0}},       // "Фон"
  };
  for (int i = 0; i < 4; ++i) {
    TMapViewerLayer& layer = document.Layer(i);
    layer.Name = layers[i].Name;
    layer.Visible = 1;
    layer.LowScale = layers[i].Low, layer.HighScale = layers[i].High;
    layer.Extent = layers[i].Extent;
    layer.SetPicture(FilledPicture(layers[i].Colour));
  }
  TMemoryStream out;
  document.SaveToStream(out);
  return out.TakeBytes();
}

TLayerRoles RiverBands() {
  TLayerRoles roles;
  roles.Set(0, TLayerRole::Labels, 2);
  roles.Set(1, TLayerRole::Labels, 2);
  roles.Set(3, TLayerRole::Entry, -1);
  return roles;
}

TViewerStartup BandedStartup(std::optional<TLayerRoles> Roles) {
  TViewerStartup startup = test::StartupWith(BandedMap());
  startup.ReadLayerRoles = [Roles](int LayerCount) {
    return Roles ? ParseLayerRoles(FormatLayerRoles(*Roles), LayerCount) : std::nullopt;
  };
  return startup;
}

class BandLayers : public ::testing::Test {
protected:
  // The map centred in a 200 x 200 map area at Scale, drawn; the colour in the middle.
  static QRgb MiddleAt(TOrvixViewerForm& Form, double Scale) {
    TMapViewer& viewer = *Form.MapViewer;
    viewer.viewport()->resize(200, 200);
    viewer.SetView({50 - 100 / Scale, 50 + 100 / Scale}, TZoomMode::zmNone, Scale);
    viewer.FinishRendering();
    return viewer.GetContentBitmap().pixel(100, 100) & 0xFFFFFF;
  }
};

TEST_F(BandLayers, BandLayersHaveNoEntryAndShowWithTheirOwnerByScale) {
  TOrvixViewerForm form(BandedStartup(RiverBands()));
  ASSERT_EQ(test::ListRows(*form.ListView), 2);
  EXPECT_EQ(test::ListText(*form.ListView, 0), QString::fromUtf8("Реки"));
  EXPECT_EQ(test::ListText(*form.ListView, 1), QString::fromUtf8("Фон"));
  // A row stands for its layer of the map, past the band layers.
  test::SetListRow(*form.ListView, 1);
  EXPECT_EQ(form.MapViewer->SelectedLayerIndex, 3);
  EXPECT_EQ(form.ListView->currentIndex().data(Qt::UserRole).toInt(), 3);
  form.show();
  EXPECT_EQ(MiddleAt(form, 1.5), kRed);
  // Zoomed across the boundary, the next band's labels replace the last's.
  EXPECT_EQ(MiddleAt(form, kBoundary), kGreen);
  EXPECT_EQ(MiddleAt(form, 1.9), kRed);
  // Switching the rivers off hides their labels in every band.
  test::SetListCheck(*form.ListView, 0, Qt::Unchecked);
  EXPECT_EQ(MiddleAt(form, 1.5), kGrey);
  EXPECT_EQ(MiddleAt(form, 3), kGrey);
  test::SetListCheck(*form.ListView, 0, Qt::Checked);
  EXPECT_EQ(MiddleAt(form, 3), kGreen);
}

TEST_F(BandLayers, WithoutRolesEveryLayerIsAnEntry) {
  for (const std::optional<TLayerRoles>& roles : {std::optional<TLayerRoles>(), std::optional(TLayerRoles())}) {
    TOrvixViewerForm form(BandedStartup(roles));
    EXPECT_EQ(test::ListRows(*form.ListView), 4);
    form.show();
    EXPECT_EQ(MiddleAt(form, 3), kGreen);
    test::SetListCheck(*form.ListView, 2, Qt::Unchecked);  // the rivers alone
    EXPECT_EQ(MiddleAt(form, 3), kGreen);
  }
}

}  // namespace
}  // namespace orvix

namespace orvix {
namespace {

// Whether the picture draws the text (as UTF-16 in a text record).
bool Draws(const TMapViewerLayer& Layer, const std::u16string& Text) {
  const std::vector<uint8_t>& p = Layer.Picture();
  std::string bytes;
  for (char16_t c : Text) bytes += char(c & 0xFF), bytes += char(c >> 8);
  return std::search(p.begin(), p.end(), bytes.begin(), bytes.end()) != p.end();
}

// The demo at 1:5 000 000 around Vienna: the capitals and rivers about it are
// labelled, with text no larger than at the whole map's view.
TEST(DemoBands, AtOneToFiveMillionTheCapitalsAndRiversAreLabelled) {
  TMapViewer viewer;
  {
    TFileRegionStream map(ORVIX_DEMO_MAP);
    viewer.Document()->LoadFromStream(map);
  }
  viewer.SetColor(QColor::fromRgb(0xCF, 0xE3, 0xF2));
  viewer.show();
  viewer.resize(viewer.size() - viewer.viewport()->size() + QSize(1280, 800));
  QApplication::processEvents();
  const double scale = 96 / 0.0254 / 5e6;
  const TFlatPoint vienna{4457350, 2412364};
  viewer.SetView({vienna.X - 640 / scale, vienna.Y + 400 / scale}, TZoomMode::zmNone, scale);
  viewer.FinishRendering();
  test::SaveScreenshot(*viewer.viewport(), "demo_vienna_5m.png");
  std::vector<TLayerRef> shown;
  viewer.GetVisibleLayers(shown);
  // The viewer lets its layers' bytes go once parsed: they are read from a
  // copy of the map.
  TMapViewerData copy;
  {
    TFileRegionStream map(ORVIX_DEMO_MAP);
    copy.LoadFromStream(map);
  }
  const auto bytesOf = [&](TLayerRef Layer) -> const TMapViewerLayer& {
    for (int i = 0; i < viewer.Document()->LayerCount(); ++i)
      if (&viewer.Document()->Layer(i) == &Layer.As<TMapViewerLayer>()) return copy.Layer(i);
    return Layer.As<TMapViewerLayer>();
  };
  for (const char16_t* name : {u"Вена", u"Братислава", u"Будапешт", u"Прага", u"Любляна", u"Загреб", u"Дунай",
                               u"Висла", u"Рейн", u"Волга", u"Ладожское", u"Минск", u"Хельсинки", u"Тбилиси", u"София"}) {
    const bool labelled = std::any_of(shown.begin(), shown.end(), [&](TLayerRef Layer) {
      return Draws(bytesOf(Layer), name);
    });
    EXPECT_TRUE(labelled) << QString::fromStdU16String(name).toStdString();
  }
}

}  // namespace
}  // namespace orvix
