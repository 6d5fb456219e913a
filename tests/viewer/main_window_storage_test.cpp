// The main window keeps its placement, list width and hint settings between
// starts. Every window of this test program keeps them in a temporary
// configuration folder, never in the user's own.

#include "viewer/main_window.h"
#include "viewer/navigation_commands.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QSplitter>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>

#include "base/memory_stream.h"
#include "document/map_viewer_data.h"
#include "qt_test_support.h"
#include "storage/registry.h"
#include "storage/storage.h"
#include "ui/application_hints.h"
#include "ui/hint_manager.h"
#include "viewer/application.h"
#include "viewer/earth_settings.h"

namespace orvix {

namespace test {

// The settings folders of the whole test program, made before any window is.
class TTemporaryConfigEnvironment : public ::testing::Environment {
public:
  // The variables are set here and not in SetUp because the constructor runs while the program's
  // statics are initialised, ahead of main; SetUp would wait for RUN_ALL_TESTS.
  TTemporaryConfigEnvironment() {
    // mkdtemp writes the folder's real name over the six X's, so this has to be a writable array
    // and not a pointer to a literal.
    char folder[] = "/tmp/orvix-viewer-tests-XXXXXX";
    if (mkdtemp(folder)) FFolder = folder;
    setenv("XDG_CONFIG_HOME", (FFolder + "/home").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (FFolder + "/machine").c_str(), 1);
  }
  void TearDown() override {
    // A QDir with an empty path stands for the current directory; without the check a failed
    // mkdtemp would have the working directory deleted here.
    if (!FFolder.empty()) QDir(QString::fromStdString(FFolder)).removeRecursively();
  }

private:
  std::string FFolder;
};

// The variable is there only to make the registration run during static initialisation. googletest
// owns the environment and deletes it, so nothing here may.
[[maybe_unused]] ::testing::Environment* const kConfigEnvironment =
    ::testing::AddGlobalTestEnvironment(new TTemporaryConfigEnvironment);

}  // namespace test

namespace {

const std::string kFormKey = "Software\\OrvixSoft\\OrvixViewer\\5.0\\Forms\\TOrvixViewerForm";

TViewerStartup OneLayerMap() {
  TMapViewerData document;
  document.SetLayerCount(1);
  document.Layer(0).Name = "Layer";
  document.Layer(0).Visible = 1;
  document.Layer(0).Extent = {0, 100, 100, 0};
  TMemoryStream out;
  document.SaveToStream(out);
  return test::StartupWith(out.TakeBytes());
}

class MainWindowStorageTest : public ::testing::Test {
protected:
  // Without the settings file every test begins as a first start. The hint values are read before
  // a test makes a manager, since TApplicationHints is one object shared by the whole program.
  void SetUp() override {
    QFile::remove(UserFile());
    const TApplicationHints& app = TApplicationHints::Instance();
    // The order must follow the fields of FFoundHints: three of the four are plain ints, so a swap
    // would compile.
    FFoundHints = {app.HintWindowClass(), app.HintPause(), app.HintShortPause(), app.HintHidePause()};
  }
  // The tests after these ones find the application's hints as they were:
  // the manager gives the hint window back itself; the timing it wrote
  // through is the application's own, put back here.
  void TearDown() override {
    TApplicationHints& app = TApplicationHints::Instance();
    // Holds only once the test's hint manager is gone, which is so because each manager is a local
    // of the test body.
    EXPECT_EQ(app.HintWindowClass(), FFoundHints.WindowClass);
    app.SetHintPause(FFoundHints.Pause);
    app.SetHintShortPause(FFoundHints.ShortPause);
    app.SetHintHidePause(FFoundHints.HidePause);
  }
  static QString UserFile() {
    return QString::fromStdString(TSettingsRegistry::UserFileFor("OrvixSoft", "OrvixViewer"));
  }
  static std::map<std::string, std::string> Stored() {
    // A new registry on each call reads the file as it is now, not as an earlier call found it.
    // The second path does not exist, so no machine-wide values mix in.
    TSettingsRegistry registry(UserFile().toStdString(), "/nonexistent");
    std::map<std::string, std::string> values;
    for (const auto& name : registry.ValueNames(TRegistryScope::User, kFormKey))
      values[name] = registry.ReadString(TRegistryScope::User, kFormKey, name).value_or("(binary)");
    return values;
  }
  static void Store(const std::string& Name, const std::string& Value) {
    TSettingsRegistry(UserFile().toStdString(), "/nonexistent").WriteString(TRegistryScope::User, kFormKey, Name, Value);
  }
  struct {
    THintWindowClass WindowClass;
    int Pause, ShortPause, HidePause;
  } FFoundHints{};
  static int ListWidth(const TOrvixViewerForm& Form) { return Form.Splitter->sizes().value(0); }
  // The application's hint manager, as the viewer's application makes it.
  static std::unique_ptr<THintManager> ViewerHints() {
    // The caller owns the manager, so its end comes with the test body, before TearDown looks at
    // the hint window class.
    return std::unique_ptr<THintManager>(NewViewerHintManager(QCoreApplication::instance()));
  }
};

TEST_F(MainWindowStorageTest, FirstStartIsMaximisedAndClosingWritesThePlacementAndTheStoredValues) {
  // Declared ahead of the form, so it is destroyed after it and is still there when closing writes
  // the HintManager values.
  std::unique_ptr<THintManager> hints = ViewerHints();
  TOrvixViewerForm form(OneLayerMap());
  form.show();
  EXPECT_TRUE(form.isMaximized());
  // Even while maximised the window has a size to be restored to: the whole available area of its
  // screen.
  EXPECT_EQ(form.normalGeometry().size(), form.screen()->availableGeometry().size());
  form.close();

  std::map<std::string, std::string> stored = Stored();
  EXPECT_EQ(stored["Flags"], "0");
  // 3 stands for a maximised window; the next test gets 1 for a normal one.
  EXPECT_EQ(stored["ShowCmd"], "3");
  EXPECT_EQ(stored["MinMaxPos"], "-1,-1,-1,-1");
  EXPECT_FALSE(stored["NormPos"].empty());
  const std::map<std::string, std::string> values{
      {"ListView_Width", "185"},          {"HintManager_AppShowHint", "True"},
      {"HintManager_HintHidePause", "5000"}, {"HintManager_HintPause", "500"},
      {"HintManager_HintShortPause", "60"},  {"HintManager_PlaySounds", "False"},
      {"HintManager_ShadowSize", "4"},       {"HintManager_ShowImage", "True"},
      {"HintManager_Style", "hsOval"},       {"HintManager_TopGap", "6"},
      {"Earth_Notation", "pnDegrees"},       {"Earth_MeasureOnPlane", "False"},
      {"Navigation_ScaleBar", "False"},
  };
  for (const auto& [name, value] : values) EXPECT_EQ(stored[name], value) << name;
  // The four are Flags, ShowCmd, MinMaxPos and NormPos, so 13 + 4 = 17. The count catches values
  // nobody listed; a missing one has already failed above, where operator[] gives an empty text
  // for it.
  EXPECT_EQ(stored.size(), values.size() + 4);
}

TEST_F(MainWindowStorageTest, TheWindowAndTheListComeBackAsTheyWereLeft) {
  {
    // The block destroys the first window before the second is made, so the settings can pass
    // between them only through the file.
    TOrvixViewerForm form(OneLayerMap());
    form.show();
    // A first start is maximised, so that state has to go before the geometry is set; otherwise
    // ShowCmd would be 3 and not 1.
    form.setWindowState(Qt::WindowNoState);
    form.setGeometry(100, 50, 800, 600);
    form.Splitter->setSizes({240, 560});
    form.EarthSettings->SetNotation(TPositionNotation::pnDegreesMinutesSeconds);
    form.EarthSettings->SetMeasureOnPlane(true);
    form.ViewScaleBar->trigger();
    form.close();
  }
  // The placement keeps edges, not a size: 100 + 800 = 900 on the right and 50 + 600 = 650 at the
  // bottom.
  EXPECT_EQ(Stored()["NormPos"], "100,50,900,650");
  EXPECT_EQ(Stored()["ShowCmd"], "1");
  EXPECT_EQ(Stored()["ListView_Width"], "240");

  TOrvixViewerForm again(OneLayerMap());
  again.show();
  EXPECT_FALSE(again.isMaximized());
  EXPECT_EQ(again.geometry(), QRect(100, 50, 800, 600));
  EXPECT_EQ(ListWidth(again), 240);
  EXPECT_EQ(again.EarthSettings->Notation(), TPositionNotation::pnDegreesMinutesSeconds);
  EXPECT_TRUE(again.EarthSettings->MeasureOnPlane());
  // The scale bar's switch too.
  EXPECT_TRUE(again.Navigation->ScaleBarVisible());
  again.ActionListUpdate();
  EXPECT_TRUE(again.ViewScaleBar->isChecked());
}

// Style names are read without regard to case, and an unknown one leaves the style as it was. A
// width that is no number gives 0, not the default 185.
TEST_F(MainWindowStorageTest, StoredTextsOfTheHintsAndTheList) {
  const struct {
    const char* Name;
    const char* Text;
    THintStyle Style;
    int ListWidth;
  } cases[] = {
      {"HintManager_Style", "HSOVAL", THintStyle::hsOval, 185},
      {"HintManager_Style", "hsRound", THintStyle::hsStandard, 185},
      {"ListView_Width", "wide", THintStyle::hsStandard, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + " = " + c.Text);
    QFile::remove(UserFile());
    Store(c.Name, c.Text);
    std::unique_ptr<THintManager> hints = ViewerHints();
    // The default style is hsOval, so without this line the first case would pass even if the
    // stored text were never read.
    hints->SetStyle(THintStyle::hsStandard);
    TOrvixViewerForm form(OneLayerMap());
    form.show();
    EXPECT_EQ(hints->Style(), c.Style);
    EXPECT_EQ(ListWidth(form), c.ListWidth);
    form.Storage->Active = false;
  }
}

TEST_F(MainWindowStorageTest, TheDesktopSessionsEndSavesTheOpenWindow) {
  TOrvixViewerForm form(OneLayerMap());
  form.show();
  form.Splitter->setSizes({200, 600});
  // Showing the window and moving the splitter write nothing; the values below can come only from
  // the call that follows.
  EXPECT_TRUE(Stored().empty());
  SaveSettingsOnSessionEnd();
  EXPECT_EQ(Stored()["ListView_Width"], "200");
  // The window was never taken out of its first maximised state, hence 3.
  EXPECT_EQ(Stored()["ShowCmd"], "3");
}

}  // namespace
}  // namespace orvix
