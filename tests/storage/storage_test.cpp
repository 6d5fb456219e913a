/*
 * Opens real windows with a storage attached and compares their placement and stored properties
 * with the settings files in a temporary configuration folder. A test may first put values into a
 * file; the form's constructor then sets up manager and storage, Loaded comes before show, and
 * closing or destroying the shown window saves. Tests that must not save at the end switch the
 * storage off first. The window and its stored objects are Q_OBJECT classes defined here, which is
 * why the moc output is included at the end.
 */
#include "storage/storage.h"

#include "storage/registry.h"
#include "storage/storage_manager.h"
#include "tests/storage/storage_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

#include <map>

namespace orvix {
namespace {

// The parts must match what TViewerForm sets in its manager; the last one is the window's class
// name.
const std::string kFormKey = "Software\\OrvixSoft\\OrvixViewer\\5.0\\Forms\\TViewerForm";

// The stored objects of a window: a list with a width and a hint manager.
class TListWidth : public QObject {
  Q_OBJECT
  Q_PROPERTY(int Width MEMBER Width)
public:
  int Width = 185;
};

class THints : public QObject {
  Q_OBJECT
  Q_PROPERTY(int TopGap MEMBER TopGap)
  Q_PROPERTY(QString Style MEMBER Style)
public:
  int TopGap = 6;
  QString Style = QStringLiteral("hsOval");
};

// A main window as the viewer has one: a manager, a storage and two stored objects.
class TViewerForm : public QWidget {
  Q_OBJECT
public:
  explicit TViewerForm(bool Refuse = false) : FRefuse(Refuse) {
    resize(624, 398);
    List = new TListWidth;
    List->setObjectName("ListView");
    List->setParent(this);
    Hints = new THints;
    Hints->setObjectName("HintManager");
    Hints->setParent(this);
    Manager = new TStorageManager(this);
    Manager->SetCompany("OrvixSoft");
    Manager->SetProduct("OrvixViewer");
    Manager->SetVersion("5.0");
    Manager->SetManagerName("StorageManager");
    Storage = new TStorage(this);
    // The manager gets its name first, because a storage does not keep a name that no manager has.
    Storage->SetManagerName("StorageManager");
    // Each entry is an object name and a property. The dot becomes an underscore in the file, so
    // ListView.Width is stored as ListView_Width.
    Storage->AddStoredProps({"ListView.Width", "HintManager.TopGap", "HintManager.Style"});
    Storage->OnGetDefaultWindowPos = [this](TStorage&, QRect& Rect) { Rect = screen()->availableGeometry(); };
    Storage->OnGetDefaultWindowState = [](TStorage&, Qt::WindowState& State) { State = Qt::WindowMaximized; };
  }
  // Called while the window is still a whole TViewerForm. In the base destructors its class would
  // no longer be TViewerForm, and the class name is part of the key.
  ~TViewerForm() override { Storage->WindowDestroying(); }

  TListWidth* List;
  THints* Hints;
  TStorageManager* Manager;
  TStorage* Storage;

protected:
  void closeEvent(QCloseEvent* Event) override {
    if (FRefuse) Event->ignore();
  }

private:
  bool FRefuse;
};

class StorageTest : public ::testing::Test {
protected:
  std::string UserFile() const { return Config.UserFile("OrvixSoft", "OrvixViewer"); }
  std::string MachineFile() const { return Config.MachineFile("OrvixSoft", "OrvixViewer"); }
  // What the user's file holds under the window's key.
  std::map<std::string, std::string> Stored(TRegistryScope Scope = TRegistryScope::User) const {
    // A new registry for each call shows what the file holds at that moment. A value that does not
    // read as text appears as "(binary)".
    TSettingsRegistry registry(UserFile(), MachineFile());
    std::map<std::string, std::string> values;
    for (const auto& name : registry.ValueNames(Scope, kFormKey))
      values[name] = registry.ReadString(Scope, kFormKey, name).value_or("(binary)");
    return values;
  }
  void Store(std::map<std::string, std::string> Values, TRegistryScope Scope = TRegistryScope::User) const {
    TSettingsRegistry registry(UserFile(), MachineFile());
    for (const auto& [name, value] : Values) registry.WriteString(Scope, kFormKey, name, value);
  }
  static QRect WorkArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
  // Left, top, right and bottom, where right is left plus width: 800 by 600 at 100, 50 gives
  // "100,50,900,650".
  static std::string Edges(const QRect& R) {
    return FormatFourNumbers(RectEdges(R)).toStdString();
  }

  test::TTemporaryConfig Config;
};

TEST_F(StorageTest, FirstStartFillsTheWorkAreaMaximisedAndClosingWritesEverything) {
  TViewerForm form;
  form.Storage->Loaded();
  form.show();
  EXPECT_TRUE(form.isMaximized());
  EXPECT_EQ(form.normalGeometry(), WorkArea());
  EXPECT_TRUE(Stored().empty());

  form.close();
  // NormPos holds the geometry the window has when not maximised, while ShowCmd 3 records that it
  // was maximised. The last three are the untouched defaults of the stored objects.
  const std::map<std::string, std::string> expected{
      {"Flags", "0"},           {"ShowCmd", "3"},           {"MinMaxPos", "-1,-1,-1,-1"},
      {"NormPos", Edges(WorkArea())}, {"ListView_Width", "185"}, {"HintManager_TopGap", "6"},
      {"HintManager_Style", "hsOval"},
  };
  EXPECT_EQ(Stored(), expected);
}

TEST_F(StorageTest, ANormalWindowComesBackWhereItWasClosed) {
  {
    TViewerForm form;
    form.Storage->Loaded();
    form.show();
    // The default state is maximised, so the window is made normal before it gets a geometry.
    form.setWindowState(Qt::WindowNoState);
    form.setGeometry(100, 50, 800, 600);
    form.List->Width = 240;
    form.close();
  }
  EXPECT_EQ(Stored()["NormPos"], "100,50,900,650");
  EXPECT_EQ(Stored()["ShowCmd"], "1");
  EXPECT_EQ(Stored()["ListView_Width"], "240");

  TViewerForm again;
  again.Storage->Loaded();
  again.show();
  EXPECT_FALSE(again.isMaximized());
  EXPECT_EQ(again.geometry(), QRect(100, 50, 800, 600));
  EXPECT_EQ(again.List->Width, 240);
}

TEST_F(StorageTest, StoredPlacementsAsTheyMayBeFound) {
  // A stored rectangle counts only when MinMaxPos is there too, though a bare "x" will do for it,
  // and when its left lies before its right; otherwise the default is used. ShowCmd is judged
  // apart: 3 means maximised, 9 is taken as normal, and without one the default state stays. The
  // off-screen window keeps its 400 by 300 and moves until its right and bottom edges meet the
  // work area's; the +1 is needed because QRect::right() is the last column inside.
  const struct {
    const char* Name;
    std::map<std::string, std::string> Values;
    QRect Geometry;  // null: the default, the work area
    bool Maximized;
  } cases[] = {
      {"blanks and doubled commas", {{"MinMaxPos", "-1,-1,-1,-1"}, {"NormPos", "100 , 50,900,,650"}, {"ShowCmd", "1"}},
       {100, 50, 800, 600}, false},
      {"maximised", {{"MinMaxPos", "0,0,0,0"}, {"NormPos", "10,20,410,320"}, {"ShowCmd", "3"}}, {10, 20, 400, 300}, true},
      {"no MinMaxPos", {{"NormPos", "10,20,410,320"}, {"ShowCmd", "1"}}, {}, false},
      {"left not before right", {{"MinMaxPos", "x"}, {"NormPos", "900,50,100,650"}, {"ShowCmd", "1"}}, {}, false},
      {"words that are no numbers", {{"MinMaxPos", "x"}, {"NormPos", "a,b,c,d"}}, {}, true},
      {"off every screen", {{"MinMaxPos", "x"}, {"NormPos", "5000,5000,5400,5300"}, {"ShowCmd", "1"}},
       {WorkArea().right() + 1 - 400, WorkArea().bottom() + 1 - 300, 400, 300}, false},
      {"an unknown show command", {{"MinMaxPos", "x"}, {"NormPos", "10,20,410,320"}, {"ShowCmd", "9"}},
       {10, 20, 400, 300}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The cases share one file, so values of the case before must not stay in it.
    QFile::remove(QString::fromStdString(UserFile()));
    Store(c.Values);
    TViewerForm form;
    form.Storage->Loaded();
    form.show();
    EXPECT_EQ(form.isMaximized(), c.Maximized);
    if (c.Geometry.isNull())  // the window system may push a screen-sized window inside its frame
      EXPECT_EQ(form.normalGeometry().size(), WorkArea().size());
    else
      EXPECT_EQ(form.normalGeometry(), c.Geometry);
    // Destroying a window that is still open would save it; switched off, the storage writes
    // nothing.
    form.Storage->Active = false;
  }
}

TEST_F(StorageTest, ADefaultRectangleOfTheWholeWorkAreaKeepsTheFrameInside) {
  TViewerForm form;
  form.Storage->OnGetDefaultWindowState = {};  // shown normal at once
  form.Storage->Loaded();
  form.show();
  // The window system adds the frame only after the window is shown, so a few rounds of events let
  // its size arrive.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ASSERT_NE(form.frameGeometry(), form.geometry()) << "the platform gives windows no frame";
  EXPECT_TRUE(WorkArea().contains(form.frameGeometry()));
  form.Storage->Active = false;
}

TEST_F(StorageTest, TheMachinesValueServesWhenTheUserHasNone) {
  Store({{"MinMaxPos", "-1,-1,-1,-1"}, {"NormPos", "10,20,410,320"}, {"ShowCmd", "1"}, {"HintManager_TopGap", "9"}},
        TRegistryScope::System);
  // Each value is looked up on its own: the gap comes from the user, 11 over 9, and the placement
  // from the machine.
  Store({{"HintManager_TopGap", "11"}});
  TViewerForm form;
  form.Storage->Loaded();
  form.show();
  EXPECT_EQ(form.geometry(), QRect(10, 20, 400, 300));
  EXPECT_EQ(form.Hints->TopGap, 11);
  form.close();
  // Written to the user only: the machine's values stay as they were.
  EXPECT_EQ(Stored(TRegistryScope::System).at("HintManager_TopGap"), "9");
}

TEST_F(StorageTest, AFixedSizeWindowKeepsItsSizeButTakesItsPlace) {
  Store({{"MinMaxPos", "-1,-1,-1,-1"}, {"NormPos", "100,50,900,650"}, {"ShowCmd", "1"}});
  TViewerForm form;
  form.setFixedSize(300, 200);
  form.Storage->Loaded();
  form.show();
  // The stored rectangle is 800 by 600; only its position is taken.
  EXPECT_EQ(form.geometry(), QRect(100, 50, 300, 200));
}

TEST_F(StorageTest, AnInactiveStorageNeitherRestoresNorSaves) {
  Store({{"MinMaxPos", "-1,-1,-1,-1"}, {"NormPos", "100,50,900,650"}, {"ShowCmd", "1"}, {"ListView_Width", "300"}});
  const auto before = Stored();
  TViewerForm form;
  // Set before Loaded, so neither stored values nor the defaults are applied: the window keeps the
  // size from its constructor and is not maximised.
  form.Storage->Active = false;
  form.Storage->Loaded();
  form.show();
  EXPECT_FALSE(form.isMaximized());
  EXPECT_EQ(form.size(), QSize(624, 398));
  EXPECT_EQ(form.List->Width, 185);
  form.close();
  EXPECT_EQ(Stored(), before);
}

TEST_F(StorageTest, ADamagedSettingsFileGivesTheDefaults) {
  QDir().mkpath(QFileInfo(QString::fromStdString(UserFile())).path());
  QFile file(QString::fromStdString(UserFile()));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The bytes include a zero, at which a C string would end, so the length is given.
  file.write(QByteArray("\x89PNG\r\n\x1a\n\x00\xff[Software\\OrvixSoft\nNormPos=@ByteArray(\\x", 48).repeated(100));
  file.close();
  TViewerForm form;
  form.Storage->Loaded();
  form.show();
  EXPECT_TRUE(form.isMaximized());
  EXPECT_EQ(form.normalGeometry(), WorkArea());
  EXPECT_EQ(form.List->Width, 185);
  form.close();
  EXPECT_EQ(Stored()["ShowCmd"], "3");
}

TEST_F(StorageTest, SavedOnceWhenTheWindowMayCloseAndNeverBeforeItWasShown) {
  {
    TViewerForm neverShown;
    neverShown.Storage->Loaded();
  }
  EXPECT_TRUE(Stored().empty());
  {
    TViewerForm refusing(true);
    refusing.Storage->Loaded();
    refusing.show();
    EXPECT_FALSE(refusing.close());
    EXPECT_TRUE(Stored().empty());
    refusing.Storage->Active = false;
  }
  int saves = 0;
  {
    TViewerForm destroyedOpen;
    destroyedOpen.Storage->OnSave = [&](TStorage&) { ++saves; };
    destroyedOpen.Storage->Loaded();
    // The end of the block destroys the window while it is open, and its destructor must then
    // save, once.
    destroyedOpen.show();
  }
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(Stored()["ShowCmd"], "3");

  TViewerForm closed;
  closed.Storage->OnSave = [&](TStorage&) { ++saves; };
  closed.Storage->Loaded();
  closed.show();
  closed.close();  // the close saves; the hide and the destruction after it do not
  EXPECT_EQ(saves, 2);

  // A storage that is gone has handed the window's events back.
  QFile::remove(QString::fromStdString(UserFile()));
  TViewerForm handedBack;
  handedBack.Storage->Loaded();
  delete handedBack.Storage;
  // The form's destructor calls through Storage, so a new one takes the place of the deleted one.
  // Loaded is not called on it, and the close must write nothing.
  handedBack.Storage = new TStorage(&handedBack);
  handedBack.show();
  EXPECT_TRUE(handedBack.close());
  EXPECT_TRUE(Stored().empty());
}

TEST_F(StorageTest, FiltersMayVetoTheNotifications) {
  TViewerForm form;
  std::vector<std::string> calls;
  // The filters read this by reference. It is off while the window is loaded, shown and first
  // saved, so these leave no entry; then it is on, and the two calls below give "restore" and
  // "save".
  bool proceed = false;
  form.Storage->OnSave = [&](TStorage&) { calls.push_back("save"); };
  form.Storage->OnRestore = [&](TStorage&) { calls.push_back("restore"); };
  form.Storage->OnSaveFilter = [&](TStorage&, bool& Proceed) { Proceed = proceed; };
  form.Storage->OnRestoreFilter = [&](TStorage&, bool& Proceed) { Proceed = proceed; };
  form.Storage->Loaded();
  form.show();
  form.Storage->SaveState();
  proceed = true;
  form.Storage->RestoreState();
  form.Storage->SaveState();
  EXPECT_EQ(calls, (std::vector<std::string>{"restore", "save"}));
  EXPECT_FALSE(Stored().empty());  // the values are written even when the notification is vetoed
  // Being declared after form, calls and proceed are destroyed before it. A save from the form's
  // destructor would run the callbacks on dead variables, so the storage is switched off.
  form.Storage->Active = false;
}

TEST_F(StorageTest, TheFocusedControlReturnsWithTheOption) {
  {
    TViewerForm form;
    auto* edit = new QLineEdit(&form);
    edit->setObjectName("Search");
    new QLineEdit(&form);
    form.Storage->Options |= TStorageOption::soActiveControl;
    form.Storage->Loaded();
    form.show();
    QApplication::setActiveWindow(&form);
    edit->setFocus();
    form.close();
  }
  // The control is stored by its object name, so it needs one.
  EXPECT_EQ(Stored()["ActiveControl"], "Search");
  TViewerForm form;
  auto* other = new QLineEdit(&form);
  auto* edit = new QLineEdit(&form);
  edit->setObjectName("Search");
  form.Storage->Options |= TStorageOption::soActiveControl;
  form.Storage->Loaded();
  form.show();
  QApplication::setActiveWindow(&form);
  other->setFocus();
  // The focus was given to the other field, so the restore has to bring it back to Search.
  form.Storage->RestoreState();
  EXPECT_EQ(form.focusWidget(), edit);
  form.Storage->Active = false;
}

TEST_F(StorageTest, WritesFailOnlyForTheUsersFile) {
  // The machine's folder cannot be created: its writes fail, and are ignored.
  QFile blocker(Config.Path() + "/machine");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  TViewerForm form;
  // With this set a save also goes to the machine's file, which fails below the plain file; the
  // user's values must still be written.
  form.Manager->StoreToLocalMachine = true;
  form.Storage->Loaded();
  form.show();
  EXPECT_NO_THROW(form.Storage->SaveState());
  EXPECT_EQ(Stored()["ShowCmd"], "3");

  // The user's folder cannot be created: saving the placement fails loudly.
  QFile::remove(QString::fromStdString(UserFile()));
  QDir(Config.Path()).removeRecursively();
  QDir().mkpath(QFileInfo(Config.Path()).path());
  // A plain file takes the place of the whole configuration folder, so no folder for the user's
  // file can be made below it.
  QFile(Config.Path()).open(QIODevice::WriteOnly);
  EXPECT_THROW(form.Storage->SaveState(), ERegistryError);
  // Switched off before the form is destroyed: a save from the destructor would throw again, and
  // an exception leaving a destructor ends the program.
  form.Storage->Active = false;
  QFile::remove(Config.Path());
}

}  // namespace
}  // namespace orvix

#include "storage_test.moc"
