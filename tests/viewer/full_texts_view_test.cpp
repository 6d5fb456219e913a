// Names outside Windows-1251 in the viewer: the window, the layer list, the
// information bubble and find show the exact texts carried beside the map,
// and find matches a name with and without its diacritics.

#include <gtest/gtest.h>

#include <QLabel>
#include <QListView>

#include "base/cp1251.h"
#include "base/memory_stream.h"
#include "document/full_texts.h"
#include "document/map_viewer_data.h"
#include "tests/viewer/qt_test_support.h"
#include "viewer/main_window.h"
#include "viewer/map_find.h"
#include "viewer/map_viewer.h"
#include "viewer/navigation_commands.h"

namespace orvix {
namespace {

struct TPlace {
  const char* Exact;
  const char* Stream;  // the simplified form the packing tool writes
};

// The third pair has equal forms, so PlacesMap stores no exact text for it and the viewer must
// fall back on the stream's own text.
const TPlace kPlaces[] = {
    {"Reykjavík", "Reykjavik"}, {"São Paulo", "Sao Paulo"}, {"Рейкьявик", "Рейкьявик"}, {"Αθήνα", "Athena"}};

// Places on a line 10 units apart, at (10 i, 0).
struct TMap {
  std::vector<uint8_t> Stream;
  std::string FullTexts;
};

// The map stream gets the simplified texts and the full-texts record the exact ones, tied together
// by key. A place's key is {layer, object}, so i has to match the order in which AddObject appends
// the points.
TMap PlacesMap() {
  TMapViewerData document;
  TFullTexts full;
  document.Title = Utf8ToCp1251("Island");
  full.Set(kTitleKey, "Ísland");
  document.SetLayerCount(1);
  TMapViewerLayer& layer = document.Layer(0);
  layer.Name = Utf8ToCp1251("Poleis");
  full.Set(LayerNameKey(0), "Πόλεις");
  layer.Visible = 1;
  layer.Extent = {-10, 10, 40, -10};
  for (int i = 0; i < int(std::size(kPlaces)); ++i) {
    auto* point = static_cast<TPointShape*>(NewShape(&layer.Heap(), 0, 0, skPoint));
    point->X = 10 * i;
    layer.AddObject(point, Utf8ToCp1251(kPlaces[i].Stream));
    // The string_view makes this compare characters; two bare pointers would compare addresses.
    if (std::string_view(kPlaces[i].Exact) != kPlaces[i].Stream) full.Set({0, i}, kPlaces[i].Exact);
  }
  TMemoryStream out;
  document.SaveToStream(out);
  return {out.TakeBytes(), full.Serialize()};
}

TViewerStartup StartupWith(const TMap& Map) {
  TViewerStartup startup = test::StartupWith(Map.Stream);
  // The lambda keeps its own copy of the bytes, since Map may be a temporary such as PlacesMap();
  // each call gives a fresh stream.
  startup.OpenFullTexts = [bytes = Map.FullTexts] { return std::make_unique<TMemoryStream>(bytes); };
  return startup;
}

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

QStringList Found(TOrvixViewerForm& Form, const char* Query) {
  TMapFind& find = Form.Navigation->Find();
  QStringList captions;
  for (const TTextMatch& m : find.Find(U(Query)).Matches) captions << find.MatchCaption(m);
  return captions;
}

TEST(FullTextsView, WindowListBubbleAndFindShowTheExactTexts) {
  TOrvixViewerForm form(StartupWith(PlacesMap()));
  ASSERT_TRUE(form.Initialized);
  EXPECT_EQ(form.windowTitle(), U("Ísland"));
  EXPECT_EQ(test::ListText(*form.ListView, 0), U("Πόλεις"));
  // At scale 1 a map unit is one pixel, so the places lie 10 pixels apart and each point asked for
  // below is exactly one of them.
  form.MapViewer->SetView({-20, 20}, TZoomMode::zmNone, 1.0);
  for (int i = 0; i < int(std::size(kPlaces)); ++i) {
    QString text;
    form.MapViewer->GetQuickInfo({10.0 * i, 0}, text);
    EXPECT_EQ(text, U(kPlaces[i].Exact));
  }

  const QString reykjavik = U("Reykjavík — Πόλεις"), saoPaulo = U("São Paulo — Πόλεις");
  // Whole lists are compared, so a place found through both its exact and its simplified text must
  // still appear once. "Athena" matches the simplified form, yet the caption shows the exact
  // "Αθήνα".
  struct TCase {
    const char* Query;
    QStringList Captions;
  } cases[] = {
      {"Reykjavik", {reykjavik}},
      {"reykjavík", {reykjavik}},
      {"Sao", {saoPaulo}},
      {"São", {saoPaulo}},
      {"Рейкьявик", {U("Рейкьявик — Πόλεις")}},
      {"Αθήνα", {U("Αθήνα — Πόλεις")}},
      {"Athena", {U("Αθήνα — Πόλεις")}},
  };
  for (const TCase& c : cases) EXPECT_EQ(Found(form, c.Query), c.Captions) << c.Query;
}

TEST(FullTextsView, ADamagedRecordLeavesTheSimplifiedTextsAndANotice) {
  TMap map = PlacesMap();
  // PlacesMap sets five texts: the title, the layer and three places. With 0x7f in it the count
  // claims at least 127.
  map.FullTexts[9] = '\x7f';  // the record count
  TOrvixViewerForm form(StartupWith(map));
  ASSERT_TRUE(form.Initialized);
  EXPECT_EQ(form.windowTitle(), U("Island"));
  EXPECT_EQ(test::ListText(*form.ListView, 0), U("Poleis"));
  form.FormShow();
  EXPECT_NE(form.StatusPanels[1]->text().indexOf(U("упрощённой записи")), -1);
  // The accent in the query is ignored too: "São" finds "Sao Paulo" though no exact text was
  // loaded.
  EXPECT_EQ(Found(form, "São"), QStringList{U("Sao Paulo — Poleis")});
}

}  // namespace
}  // namespace orvix
