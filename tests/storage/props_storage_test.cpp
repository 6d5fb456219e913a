/*
 * Checks saving object properties as named texts and loading them back. A list of
 * "component.property" entries is first bound to the children of a window; storing then turns each
 * bound property into text for the write handler, and loading asks the read handler for text and
 * sets the property. The fixture's handlers share one map, so a test can look at what was stored
 * or put its own texts there. Number texts follow the default locale, which some tests switch.
 */
#include "storage/props_storage.h"

#include <gtest/gtest.h>

#include "tests/storage/storage_test_support.h"

#include <QLocale>
#include <QObject>
#include <QRect>

#include <map>

namespace orvix {
namespace {

// The values of a hint manager as the main window stores them.
class THintSettings : public QObject {
  Q_OBJECT
public:
  enum THintStyle : int { hsStandard, hsOval };  // any int is a value: tests store unnamed ones
  Q_ENUM(THintStyle)
  Q_PROPERTY(bool AppShowHint MEMBER AppShowHint)
  Q_PROPERTY(int HintHidePause MEMBER HintHidePause)
  Q_PROPERTY(int HintPause MEMBER HintPause)
  Q_PROPERTY(int HintShortPause MEMBER HintShortPause)
  Q_PROPERTY(bool PlaySounds MEMBER PlaySounds)
  Q_PROPERTY(int ShadowSize MEMBER ShadowSize)
  Q_PROPERTY(bool ShowImage MEMBER ShowImage)
  Q_PROPERTY(THintStyle Style MEMBER Style)
  Q_PROPERTY(int TopGap MEMBER TopGap)

  bool AppShowHint = true;
  // The first storage test expects these starting values as texts, so a change here needs the same
  // change in its map.
  int HintHidePause = 5000;
  int HintPause = 500;
  int HintShortPause = 60;
  bool PlaySounds = false;
  int ShadowSize = 4;
  bool ShowImage = true;
  THintStyle Style = hsOval;
  int TopGap = 6;
};

// A font-like object held by another object's property.
class TNested : public QObject {
  Q_OBJECT
  Q_PROPERTY(int Size MEMBER Size)
  Q_PROPERTY(QString Name MEMBER Name)
public:
  int Size = 8;
  QString Name = QStringLiteral("Tahoma");
};

// One property of every kind that has a text form, and some that have none.
class TKinds : public QObject {
  Q_OBJECT
public:
  // Each letter is one bit. The gap between 8 and 1 << 20 makes sure that sets are handled by
  // their named elements and not by a short run of low bits.
  enum TLetter { a = 1, b = 2, c = 4, d = 8, far = 1 << 20 };
  Q_DECLARE_FLAGS(TLetters, TLetter)
  Q_FLAG(TLetters)
  Q_PROPERTY(int Width MEMBER Width)
  Q_PROPERTY(uint Count MEMBER Count)
  Q_PROPERTY(QChar Mark MEMBER Mark)
  Q_PROPERTY(THintSettings::THintStyle Style MEMBER Style)
  Q_PROPERTY(bool Enabled MEMBER Enabled)
  Q_PROPERTY(double Ratio MEMBER Ratio)
  Q_PROPERTY(float Scale MEMBER Scale)
  Q_PROPERTY(QString Title MEMBER Title)
  Q_PROPERTY(TLetters Letters READ GetLetters WRITE SetLetters)
  Q_PROPERTY(TNested* Font READ Font)
  Q_PROPERTY(qlonglong Big MEMBER Big)
  Q_PROPERTY(QRect Bounds MEMBER Bounds)

  TNested* Font() { return &FFont; }
  TLetters GetLetters() const { return Letters; }
  void SetLetters(TLetters Value) { Letters = Value; }

  // These starting values serve twice: as the texts expected when storing, and as the state that a
  // refused text must leave behind when reading.
  int Width = 185;
  uint Count = 7;
  QChar Mark = u'A';
  THintSettings::THintStyle Style = THintSettings::hsOval;
  bool Enabled = true;
  double Ratio = 0.1;
  float Scale = 1.5f;
  QString Title = QStringLiteral("Карта");
  // Bits 2 and 8, which are written as "[b,d]".
  TLetters Letters = TLetters(b) | d;
  qlonglong Big = 1;
  QRect Bounds{1, 2, 3, 4};

private:
  // Held by value, so the pointer from Font() lives as long as this object. The property cannot be
  // written; only the values inside the held object can change.
  TNested FFont;
};

// A window with its objects, and the values written and read as a map.
class PropsStorageTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The default locale belongs to the whole process. It is set here to get a decimal point and
    // again in TearDown, so that a test using the Russian locale does not affect later ones.
    QLocale::setDefault(QLocale::c());
    Hints = new THintSettings;
    Hints->setObjectName("HintManager");
    // Being a child of Window makes the object findable by its object name, and it also hands over
    // ownership: Window deletes it.
    Hints->setParent(&Window);
    Kinds = new TKinds;
    Kinds->setObjectName("ListView");
    Kinds->setParent(&Window);
    Storage.StoreSection = "TOrvixViewerForm";
    Storage.WriteHandler = [this](const QString& Section, const QString& Name, const QString& Text) {
      EXPECT_EQ(Section, "TOrvixViewerForm");
      Values[Name] = Text;
    };
    Storage.ReadHandler = [this](const QString&, const QString& Name, const QString& Default) {
      const auto found = Values.find(Name);
      // Returning the default unchanged is how a reader says that nothing is stored under the
      // name.
      return found == Values.end() ? Default : found->second;
    };
  }
  void TearDown() override { QLocale::setDefault(QLocale::c()); }

  // Entries start with a null object; binding looks the object up by the name before the point and
  // removes entries it cannot resolve. The returned list can therefore be shorter than the input.
  TStoredProps Bound(std::initializer_list<const char*> Entries) {
    TStoredProps list;
    for (const char* e : Entries) list.push_back({QString::fromUtf8(e), nullptr});
    BindStoredProps(Window, list, true);
    return list;
  }

  QObject Window;
  THintSettings* Hints = nullptr;
  TKinds* Kinds = nullptr;
  TPropsStorage Storage;
  std::map<QString, QString> Values;
};

TEST_F(PropsStorageTest, TheMainWindowsTenPropertiesAreWrittenAsNamedTexts) {
  TStoredProps list = Bound({"ListView.Width", "HintManager.AppShowHint", "HintManager.HintHidePause",
                             "HintManager.HintPause", "HintManager.HintShortPause", "HintManager.PlaySounds",
                             "HintManager.ShadowSize", "HintManager.ShowImage", "HintManager.Style",
                             "HintManager.TopGap"});
  // The storage name is the path with the point replaced by an underscore: ListView.Width becomes
  // ListView_Width.
  Storage.StoreFormProps(Window, list);
  const std::map<QString, QString> expected{
      {"ListView_Width", "185"},          {"HintManager_AppShowHint", "True"},
      {"HintManager_HintHidePause", "5000"}, {"HintManager_HintPause", "500"},
      {"HintManager_HintShortPause", "60"},  {"HintManager_PlaySounds", "False"},
      {"HintManager_ShadowSize", "4"},       {"HintManager_ShowImage", "True"},
      {"HintManager_Style", "hsOval"},       {"HintManager_TopGap", "6"},
  };
  EXPECT_EQ(Values, expected);

  // Loaded back into changed objects, every value returns.
  Kinds->Width = 300;
  Hints->AppShowHint = false;
  Hints->HintHidePause = 1;
  Hints->Style = THintSettings::hsStandard;
  Hints->PlaySounds = true;
  Storage.LoadFormProps(Window, list);
  EXPECT_EQ(Kinds->Width, 185);
  EXPECT_TRUE(Hints->AppShowHint);
  EXPECT_EQ(Hints->HintHidePause, 5000);
  EXPECT_EQ(Hints->Style, THintSettings::hsOval);
  EXPECT_FALSE(Hints->PlaySounds);
}

TEST_F(PropsStorageTest, TextFormsByKind) {
  Kinds->Letters = TKinds::TLetters(TKinds::b) | TKinds::d | TKinds::far;
  TStoredProps list = Bound({"ListView.Width", "ListView.Count", "ListView.Mark", "ListView.Style",
                             "ListView.Enabled", "ListView.Ratio", "ListView.Scale", "ListView.Title",
                             "ListView.Letters", "ListView.Big", "ListView.Bounds"});
  Storage.StoreFormProps(Window, list);
  const std::map<QString, QString> expected{
      {"ListView_Width", "185"},    {"ListView_Count", "7"},      {"ListView_Mark", "A"},
      {"ListView_Style", "hsOval"}, {"ListView_Enabled", "True"}, {"ListView_Ratio", "0.1"},
      {"ListView_Scale", "1.5"},    {"ListView_Title", "Карта"},  {"ListView_Letters", "[b,d,far]"},
  };
  // 64-bit integers and records have no text form: nothing is written for them.
  EXPECT_EQ(Values, expected);

  Values.clear();
  // The Russian locale changes the decimal sign to a comma, but no group separators may appear.
  // The fraction .125 is exact in binary, so the expected text needs no rounding.
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  Kinds->Letters = {};
  Kinds->Ratio = 1234567.125;
  Storage.StoreFormProps(Window, list);
  EXPECT_EQ(Values["ListView_Letters"], "[]");
  EXPECT_EQ(Values["ListView_Ratio"], "1234567,125");
}

TEST_F(PropsStorageTest, ReadingTextsBack) {
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  TStoredProps list = Bound({"ListView.Width", "ListView.Mark", "ListView.Style", "ListView.Enabled",
                             "ListView.Ratio", "ListView.Title", "ListView.Letters"});
  // Each kind treats bad text in its own way. An unknown enum name or an unreadable fraction keeps
  // the current value, while an unreadable integer becomes 0. A character property takes the first
  // letter. A set is replaced as a whole and skips unknown words: "c,,unknown,[A]" gives c and a,
  // with nothing left of the earlier b and d. Names match in any letter case.
  const struct {
    const char* Name;
    const char* Stored;
    std::function<bool(const TKinds&)> Holds;
  } cases[] = {
      {"ListView_Style", "HSOVAL", [](const TKinds& k) { return k.Style == THintSettings::hsOval; }},
      {"ListView_Style", " hsstandard ", [](const TKinds& k) { return k.Style == THintSettings::hsStandard; }},
      {"ListView_Style", "hsRound", [](const TKinds& k) { return k.Style == THintSettings::hsOval; }},
      {"ListView_Enabled", "false", [](const TKinds& k) { return !k.Enabled; }},
      {"ListView_Enabled", "yes", [](const TKinds& k) { return k.Enabled; }},
      {"ListView_Width", "wide", [](const TKinds& k) { return k.Width == 0; }},
      {"ListView_Width", " 240\t", [](const TKinds& k) { return k.Width == 240; }},
      {"ListView_Ratio", "0,25", [](const TKinds& k) { return k.Ratio == 0.25; }},
      {"ListView_Ratio", "much", [](const TKinds& k) { return k.Ratio == 0.1; }},
      {"ListView_Mark", "Zeta", [](const TKinds& k) { return k.Mark == u'Z'; }},
      {"ListView_Title", "  Карта района ", [](const TKinds& k) { return k.Title == QString::fromUtf8("Карта района"); }},
      {"ListView_Letters", "[ d , b ]",
       [](const TKinds& k) { return k.Letters == (TKinds::TLetters(TKinds::b) | TKinds::d); }},
      {"ListView_Letters", "c,,unknown,[A]",
       [](const TKinds& k) { return k.Letters == (TKinds::TLetters(TKinds::c) | TKinds::a); }},
      {"ListView_Letters", "[far]", [](const TKinds& k) { return k.Letters == TKinds::TLetters(TKinds::far); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + " = " + c.Stored);
    // The cases share one object, so its values go back to the defaults first. Without this, the
    // "hsstandard" case would leave hsStandard behind and the "hsRound" case, which expects hsOval
    // to be kept, would fail.
    TKinds fresh;
    Kinds->Width = fresh.Width;
    Kinds->Style = fresh.Style;
    Kinds->Enabled = fresh.Enabled;
    Kinds->Ratio = fresh.Ratio;
    Kinds->Letters = fresh.Letters;
    // Just one text is stored per case; the reader answers with the default for the other listed
    // properties.
    Values = {{c.Name, QString::fromUtf8(c.Stored)}};
    Storage.LoadFormProps(Window, list);
    EXPECT_TRUE(c.Holds(*Kinds));
  }
}

TEST_F(PropsStorageTest, NothingStoredLeavesValuesAndEmptyStringsAreStillRead) {
  TStoredProps list = Bound({"ListView.Width", "ListView.Title", "ListView.Style"});
  Kinds->Title.clear();
  // A value without a name has no text form, so the reader must not be asked about the property at
  // all. The empty title differs: an empty string is a proper text and is still asked for.
  Kinds->Style = static_cast<THintSettings::THintStyle>(7);  // no element has this value
  std::vector<QString> asked;
  Storage.ReadHandler = [&](const QString&, const QString& Name, const QString& Default) {
    asked.push_back(Name);
    return Name == "ListView_Title" ? QStringLiteral("Стало") : Default;
  };
  Storage.LoadFormProps(Window, list);
  EXPECT_EQ(Kinds->Width, 185);
  EXPECT_EQ(Kinds->Title, QString::fromUtf8("Стало"));
  // Compares names and order: the list order is kept and Style is absent.
  EXPECT_EQ(asked, (std::vector<QString>{"ListView_Width", "ListView_Title"}));
}

TEST_F(PropsStorageTest, HeldObjectsStoreTheirOwnPropertiesUnderTheProperty) {
  TStoredProps list = Bound({"ListView.Font"});
  Storage.StoreFormProps(Window, list);
  // The property itself is stored as an empty text. The values inside the held object get its name
  // with their own appended and no separator, as in ListView_Font + Size.
  EXPECT_EQ(Values["ListView_Font"], "");
  EXPECT_EQ(Values["ListView_FontSize"], "8");
  EXPECT_EQ(Values["ListView_FontName"], "Tahoma");

  Values["ListView_FontSize"] = "12";
  Values["ListView_FontName"] = "Arial";
  Storage.LoadFormProps(Window, list);
  EXPECT_EQ(Kinds->Font()->Size, 12);
  EXPECT_EQ(Kinds->Font()->Name, "Arial");
}

TEST_F(PropsStorageTest, BindingDropsBadAndMissingEntriesAndFollowsRenames) {
  TStoredProps list = Bound({"ListView.Width", "Missing.Width", "ListView.", ".Width", "NoPoint",
                             "hintmanager.TopGap"});
  // Of six entries two remain. The last one matches its object although the case of the name
  // differs, and the order of the rest is kept.
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list[0].Object, Kinds);
  EXPECT_EQ(list[1].Object, Hints);

  Hints->setObjectName("Hints");
  Storage.StoreFormProps(Window, list);
  // The entry stays tied to its object, and storing rebuilds the path from the object's present
  // name. The storage name changes with it.
  EXPECT_EQ(list[1].Text, "Hints.TopGap");
  EXPECT_EQ(Values["Hints_TopGap"], "6");

  // Deleting a child also takes it out of Window, so it is not deleted twice. The next binding no
  // longer finds ListView and drops its entry, while the renamed one stays.
  delete Kinds;
  Kinds = nullptr;
  BindStoredProps(Window, list, false);
  ASSERT_EQ(list.size(), 1);
  EXPECT_EQ(list[0].Text, "Hints.TopGap");
}

TEST_F(PropsStorageTest, AReaderThatFailsSkipsOnlyThatProperty) {
  TStoredProps list = Bound({"ListView.Width", "HintManager.TopGap"});
  Values = {{"HintManager_TopGap", "9"}};
  // The new handler works on a copy of the old one. Calling Storage.ReadHandler from inside it
  // would call itself without end.
  auto reader = Storage.ReadHandler;
  Storage.ReadHandler = [reader](const QString& Section, const QString& Name, const QString& Default) {
    // The failing property comes first in the list, so the loaded TopGap proves that loading goes
    // on after the exception.
    if (Name == "ListView_Width") throw std::runtime_error("unreadable");
    return reader(Section, Name, Default);
  };
  Storage.LoadFormProps(Window, list);
  EXPECT_EQ(Kinds->Width, 185);
  EXPECT_EQ(Hints->TopGap, 9);
}

TEST(PropInfoList, SortedByNameAndFoundIgnoringCase) {
  TKinds kinds;
  const TPropInfoList all(kinds);
  // The strict comparison rules out duplicates as well: no two names may differ only in letter
  // case.
  for (int i = 1; i < all.Count(); ++i) EXPECT_LT(qstricmp(all.Props(i - 1).name(), all.Props(i).name()), 0);
  ASSERT_NE(all.FindProp("width"), nullptr);
  EXPECT_STREQ(all.FindProp("WIDTH")->name(), "Width");
  EXPECT_EQ(all.FindProp("Height"), nullptr);
  // With a kind given, the list holds only properties of that kind; the one flags property counts
  // as a set.
  const TPropInfoList sets(kinds, TPropKind::Set);
  ASSERT_EQ(sets.Count(), 1);
  EXPECT_STREQ(sets.Props(0).name(), "Letters");
}

}  // namespace
}  // namespace orvix

#include "props_storage_test.moc"
