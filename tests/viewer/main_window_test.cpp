/*
 * Packs small maps in memory, starts the main window on them and checks what reaches the title,
 * the layer list, the map and the status bar. Loading happens in the form's constructor, so most
 * tests never show the window and look at it right after it is made. They then drive it through
 * its actions and list, or call its handlers directly. Whatever the constructor uses, such as the
 * password prompt, the message catcher and the default locale, must therefore be in place before
 * the form exists.
 */
#include "viewer/main_window.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/memory_stream.h"
#include "document/map_viewer_data.h"
#include "document/shape_record.h"
#include "qt_test_support.h"
#include "viewer/map_viewer.h"

namespace orvix {
namespace {

// A packed map of two layers: "Города" (visible, one point object) above
// "Фон" (hidden), in metres with kilometres for display.
std::vector<uint8_t> PackedMap(const std::string& Password = {}, std::vector<uint8_t> Icon = {}) {
  TMapViewerData document;
  // The icon is taken by value and moved in, so the caller may give up its buffer. Left empty, as
  // by default, the document carries no icon.
  document.Icon = std::move(Icon);
  // The document's texts are one byte a letter in Windows-1251, hence the escapes; the window is
  // expected to show them as Unicode.
  document.Title = "\xCA\xE0\xF0\xF2\xE0";  // "Карта"
  document.CoordinateUnits = 4;
  document.DisplayUnits = 5;
  document.Password = Password;
  document.SetLayerCount(2);
  TMapViewerLayer& towns = document.Layer(0);
  towns.Name = "\xC3\xEE\xF0\xEE\xE4\xE0";  // "Города"
  towns.Visible = 1;
  towns.Extent = {0, 100, 100, 0};
  // The shape comes from the layer's own heap and is handed to the same layer below, so it is not
  // deleted here.
  auto* town = static_cast<TPointShape*>(NewShape(&towns.Heap(), 0, 0, 1));
  town->X = 50;
  town->Y = 50;
  towns.AddObject(town, "Town");
  TMapViewerLayer& ground = document.Layer(1);
  ground.Name = "\xD4\xEE\xED";  // "Фон"
  // Visible is left unset, which keeps the layer hidden. Its extent surrounds that of the towns,
  // so the full extent tells whether this layer is counted.
  ground.Extent = {-100, 200, 200, -100};
  TMemoryStream out;
  document.SaveToStream(out);
  return out.TakeBytes();
}

using test::StartupWith;

class MainWindowTest : public ::testing::Test {
protected:
  // The Russian locale gives the decimal comma the tests expect. It is the default of the whole
  // program, so TearDown puts the C locale back for the tests after these.
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(MainWindowTest, FillsTheWindowFromTheDocument) {
  TOrvixViewerForm form(StartupWith(PackedMap()));
  EXPECT_TRUE(form.Initialized);
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Карта"));
  ASSERT_EQ(test::ListRows(*form.ListView), 2);
  EXPECT_EQ(test::ListText(*form.ListView, 0), QString::fromUtf8("Города"));
  EXPECT_EQ(test::ListCheck(*form.ListView, 0), Qt::Checked);
  EXPECT_EQ(test::ListCheck(*form.ListView, 1), Qt::Unchecked);
  EXPECT_EQ(form.StatusPanels[0]->text(), QString::fromUtf8("X: 0; Y:0"));
}

TEST_F(MainWindowTest, CheckBoxesSwitchLayersAndSelectionRestrictsObjectInformation) {
  TOrvixViewerForm form(StartupWith(PackedMap()));
  TMapViewerData& document = *form.MapViewer->Document();
  test::SetListCheck(*form.ListView, 1, Qt::Checked);
  EXPECT_EQ(document.Layer(1).Visible, 1);
  // With the second layer switched on the full extent grows from 0..100 to -100..200 on both axes.
  EXPECT_EQ(form.MapViewer->FullExtent(), (TFlatRect{-100, 200, 200, -100}));
  test::SetListCheck(*form.ListView, 0, Qt::Unchecked);
  EXPECT_EQ(document.Layer(0).Visible, 0);

  test::SetListCheck(*form.ListView, 0, Qt::Checked);
  // The selected layer holds no objects, so the town at 50, 50 must not be found although its
  // layer is visible.
  test::SetListRow(*form.ListView, 1);
  EXPECT_EQ(form.MapViewer->SelectedLayerIndex, 1);
  QString text;
  // The window has not been shown yet, so the test sets a view of its own for the search.
  form.MapViewer->SetView({0, 100}, TZoomMode::zmNone, 1.0);
  EXPECT_FALSE(form.MapViewer->GetQuickInfo({50, 50}, text));

  // A press on the empty part of the list searches every visible layer again.
  form.resize(600, 400);
  form.show();
  // Two rows do not reach the bottom of the list, so a point 10 pixels above it lies on no row.
  // The list needs its real size for this, hence the resize and show before.
  QTest::mouseClick(form.ListView->viewport(), Qt::LeftButton, {}, QPoint(5, form.ListView->height() - 10));
  EXPECT_EQ(form.MapViewer->SelectedLayerIndex, -1);
  EXPECT_TRUE(form.MapViewer->GetQuickInfo({50, 50}, text));
  EXPECT_EQ(text, "Town");
}

TEST_F(MainWindowTest, ModeActionsFollowTheModeNumber) {
  TOrvixViewerForm form(StartupWith(PackedMap()));
  // Runs the show handler without putting the window on screen; the mode is expected to be 1 after
  // it.
  form.FormShow();
  EXPECT_EQ(form.MapViewer->GetModeNumber(), 1);
  form.ModeDistance->trigger();
  EXPECT_EQ(form.MapViewer->GetModeNumber(), 5);
  EXPECT_TRUE(form.ModeDistance->isChecked());
  EXPECT_FALSE(form.ModeInfo->isChecked());
  EXPECT_EQ(form.ModeDistance->shortcut(), QKeySequence("D"));
}

TEST_F(MainWindowTest, MeasuresShowInTheDisplayUnitWithTheUsersSeparator) {
  TOrvixViewerForm form(StartupWith(PackedMap()));
  // Measures arrive in metres and are shown in kilometres with two decimals: 12340 / 1000 = 12,34
  // and 2100 / 1000 = 2,10.
  form.MapViewerMeasureDistance(12340, 2100);
  EXPECT_EQ(form.StatusPanels[1]->text(),
            QString::fromUtf8("Длина = 12,34 км, последний сегмент = 2,10 км"));
  // An area is divided by the square of the factor, 2500000 / 1000000 = 2,50, but the perimeter by
  // the factor itself: 1,2345, shown as 1,23.
  form.MapViewerMeasureSquare(2500000, 1234.5);
  EXPECT_EQ(form.StatusPanels[1]->text(), QString::fromUtf8("Площадь = 2,50 кв.км, периметр = 1,23 км"));
  // The pointer stays in the map's own units, with three decimals: 1234.5678 becomes 1234,568.
  form.MapViewerCursorPosChange({1234.5678, -0.5});
  EXPECT_EQ(form.StatusPanels[0]->text(), QString::fromUtf8("X = 1234,568; Y = -0,500"));
}

TEST_F(MainWindowTest, TheMapsMeasuringEventsReachTheStatusBarUntilTheModeChanges) {
  TOrvixViewerForm form(StartupWith(PackedMap()));
  form.FormShow();
  // The same numbers as in the test above, but raised by the map, so this fails if its events are
  // not connected to the window.
  form.MapViewer->DoMeasureDistance(12340, 2100, 0, 2100, 0, 0);
  EXPECT_EQ(form.StatusPanels[1]->text(),
            QString::fromUtf8("Длина = 12,34 км, последний сегмент = 2,10 км"));
  form.MapViewer->DoMeasureSquare(2500000, 1234.5, 0, 0, 0, 0, 0);
  EXPECT_EQ(form.StatusPanels[1]->text(), QString::fromUtf8("Площадь = 2,50 кв.км, периметр = 1,23 км"));
  form.ModeSquare->trigger();
  EXPECT_EQ(form.StatusPanels[1]->text(), QString());
}

TEST_F(MainWindowTest, APasswordIsAskedForWithTheMapTitle) {
  std::vector<std::string> asked;
  TOrvixViewerForm form(StartupWith(PackedMap("abc"), &asked));
  // One entry means one prompt; a map with no password must leave its list empty.
  EXPECT_EQ(asked, std::vector<std::string>{"abc"});
  std::vector<std::string> none;
  TOrvixViewerForm open(StartupWith(PackedMap(), &none));
  EXPECT_TRUE(none.empty());
}

// The prompt comes before the window is shown: it has the map's icon only
// when the map's icon is the application's by then.
TEST_F(MainWindowTest, ThePasswordIsAskedForUnderTheMapsIcon) {
  std::ifstream file(std::filesystem::path(ORVIX_SOURCE_DIR) / "resources/demo/demo.ico", std::ios::binary);
  std::vector<uint8_t> icon{std::istreambuf_iterator<char>(file), {}};
  ASSERT_FALSE(icon.empty());
  // The application's icon outlives a test, so one left from before could pass for this map's.
  QApplication::setWindowIcon(QIcon());
  TViewerStartup startup = StartupWith(PackedMap("abc", std::move(icon)));
  QIcon shownWhenAsked;
  // Replaces the prompt and runs inside the form's constructor, the only moment when the order of
  // icon and prompt can be seen. Returning true lets the loading go on.
  startup.Unlock = [&](const QString&, const std::string&) {
    shownWhenAsked = QApplication::windowIcon();
    return true;
  };
  TOrvixViewerForm form(std::move(startup));
  ASSERT_FALSE(shownWhenAsked.isNull());
  // QIcon has no comparison of its own, so both are drawn at 16 pixels and the images compared.
  EXPECT_EQ(shownWhenAsked.pixmap(16).toImage(), form.windowIcon().pixmap(16).toImage());
  QApplication::setWindowIcon(QIcon());
}

// A damaged or cut copy says what happened, what to do and why, then ends
// the program; the window never shows part of the map as if it were loaded.
TEST_F(MainWindowTest, ADamagedMapIsExplainedAndEndsTheProgram) {
  const QString damaged = QString::fromUtf8("Файл карты повреждён или не полностью скопирован: карта.bin.");
  std::vector<uint8_t> half = PackedMap();
  half.resize(half.size() / 2);
  std::vector<uint8_t> overwritten = PackedMap();
  // The first third stays intact, so the length is right and the damage begins only further in.
  for (size_t i = overwritten.size() / 3; i < overwritten.size(); ++i) overwritten[i] = 0x5A;
  struct TCase {
    std::function<std::unique_ptr<TStream>()> Open;
    // Empty when any reason will do; only the missing resource has a fixed text to compare.
    QString Cause;
  } cases[] = {
      {[half] { return std::make_unique<TMemoryStream>(half); }, {}},
      {[overwritten] { return std::make_unique<TMemoryStream>(overwritten); }, {}},
      {[] { return std::unique_ptr<TStream>(); }, QString::fromUtf8("Причина: Ресурс ORVIX_VIEWER_DATA не найден")},
  };
  for (TCase& c : cases) {
    // Must exist before the form, whose constructor gives the message.
    test::TMessageCatcher messages;
    int ended = 0;
    TViewerStartup startup{c.Open, {}};
    startup.FileName = QString::fromUtf8("карта.bin");
    // Counting in place of ending keeps the test program running, so the constructor returns and
    // the failed form can be examined.
    startup.EndProgram = [&ended] { ++ended; };
    TOrvixViewerForm form(std::move(startup));
    ASSERT_EQ(messages.Texts.size(), 1);
    const QStringList lines = messages.Texts[0].split('\n');
    ASSERT_EQ(lines.size(), 2) << messages.Texts[0].toStdString();
    EXPECT_TRUE(lines[0].startsWith(damaged)) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QString::fromUtf8("Причина: "))) << lines[1].toStdString();
    if (!c.Cause.isEmpty()) {
      EXPECT_EQ(lines[1], c.Cause);
    }
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(form.LoadFailed);
    EXPECT_FALSE(form.Initialized);
    // Whatever was read before the damage was met must not stay in the document or the list.
    EXPECT_EQ(form.MapViewer->Document()->LayerCount(), 0);
    EXPECT_EQ(test::ListRows(*form.ListView), 0);
    EXPECT_NE(form.windowTitle(), QString::fromUtf8("OrvixViewer"));
  }
}

}  // namespace
}  // namespace orvix
