// The hint manager: one per application, its properties by name, the
// shadow size rule and the style switch of the application's hint window.

#include <gtest/gtest.h>

#include <QMetaEnum>
#include <QMetaProperty>

#include <memory>

#include "ui/application_hints.h"
#include "ui/hint_manager.h"
#include "ui/hint_painting.h"

namespace orvix {
namespace {

// Current() must be null at the start, so a manager left alive by an earlier test would fail this
// one. The other tests keep theirs on the stack for the same reason: two alive at once make the
// second constructor throw.
TEST(HintManager, OnlyOneExistsAtATime) {
  ASSERT_EQ(THintManager::Current(), nullptr);
  {
    THintManager first;
    EXPECT_EQ(THintManager::Current(), &first);
    try {
      THintManager second;
      ADD_FAILURE() << "a second hint manager was created";
    } catch (const EHintManagerExists& e) {
      EXPECT_STREQ(e.what(), "Более одного объекта THintManager не допустимо");
    }
    // The second constructor threw, so its destructor never ran; the attempt must neither replace
    // nor clear the registered manager.
    EXPECT_EQ(THintManager::Current(), &first);
  }
  EXPECT_EQ(THintManager::Current(), nullptr);
  // Once the first is gone, another may take its place.
  THintManager again;
  EXPECT_EQ(THintManager::Current(), &again);
}

// The cases share one manager and depend on their order, since an ignored value shows as the
// previous one: 150 leaves the initial 4, -1 leaves the 0 set just before, and 101 leaves 100.
TEST(HintManager, ShadowSizeOutsideZeroToHundredIsIgnored) {
  THintManager m;
  EXPECT_EQ(m.ShadowSize(), 4);
  struct TCase {
    int Set, Expected;
  } cases[] = {{150, 4}, {0, 0}, {-1, 0}, {100, 100}, {101, 100}, {7, 7}};
  for (const TCase& c : cases) {
    m.SetShadowSize(c.Set);
    EXPECT_EQ(m.ShadowSize(), c.Expected) << c.Set;
  }
}

// The settings store these by name through the meta-object system.
TEST(HintManager, StoredPropertiesAreReachableByName) {
  THintManager m;
  const QMetaObject* meta = m.metaObject();
  for (const char* name : {"AppShowHint", "HintHidePause", "HintPause", "HintShortPause", "PlaySounds",
                           "ShadowSize", "ShowImage", "Style", "TopGap", "ApplyDesign", "HintImage"}) {
    // indexOfProperty gives -1 for an unknown name, so the assertion has to stop the test before
    // that index is used.
    const int index = meta->indexOfProperty(name);
    ASSERT_GE(index, 0) << name;
    EXPECT_TRUE(meta->property(index).isWritable()) << name;
  }
  // An enumeration is written and read by its element's name.
  const QMetaProperty style = meta->property(meta->indexOfProperty("Style"));
  ASSERT_TRUE(style.isEnumType());
  // setProperty returns true only for a declared property that accepted the value. A misspelt name
  // would become a dynamic property and return false, so the result is checked along with the
  // getter.
  EXPECT_TRUE(m.setProperty("Style", QStringLiteral("hsOval")));
  EXPECT_EQ(m.Style(), THintStyle::hsOval);
  EXPECT_STREQ(style.enumerator().valueToKey(style.read(&m).toInt()), "hsOval");
  EXPECT_TRUE(m.setProperty("ShadowSize", 9));
  EXPECT_EQ(m.ShadowSize(), 9);
  m.SetStyle(THintStyle::hsStandard);
}

TEST(HintManager, TimingPropertiesAreTheApplications) {
  TApplicationHints& app = TApplicationHints::Instance();
  THintManager m;
  m.SetHintPause(500);
  m.SetHintShortPause(60);
  m.SetHintHidePause(5000);
  m.SetAppShowHint(true);
  EXPECT_EQ(app.HintPause(), 500);
  EXPECT_EQ(app.HintShortPause(), 60);
  EXPECT_EQ(app.HintHidePause(), 5000);
  EXPECT_TRUE(app.ShowHint());
  // Setting the value on the application and reading it through the manager shows that the manager
  // keeps no copy of its own; 1234 would otherwise read as the earlier 5000.
  app.SetHintHidePause(1234);
  EXPECT_EQ(m.HintHidePause(), 1234);
}

// TApplicationHints is one object for the whole process, so the first check relies on earlier
// tests having left the standard window in place.
TEST(HintManager, StyleChoosesTheApplicationsHintWindow) {
  THintManager m;
  TApplicationHints& app = TApplicationHints::Instance();
  EXPECT_EQ(app.HintWindowClass(), THintWindowClass::Standard);
  m.SetStyle(THintStyle::hsOval);
  EXPECT_EQ(app.HintWindowClass(), THintWindowClass::Oval);
  m.SetStyle(THintStyle::hsStandard);
  EXPECT_EQ(app.HintWindowClass(), THintWindowClass::Standard);
  // The switch survives the re-creation of the hint window.
  EXPECT_TRUE(app.ShowHint());
}

// The inner scope destroys the manager before the check, as the restoring happens in its
// destructor. The third case chooses the style already in use, so the window found must come back
// even when the choice changed nothing.
TEST(HintManager, GoingAwayGivesBackTheHintWindowItFound) {
  TApplicationHints& app = TApplicationHints::Instance();
  const struct {
    THintWindowClass Found;
    THintStyle Chosen;
  } cases[] = {{THintWindowClass::Standard, THintStyle::hsOval},
               {THintWindowClass::Oval, THintStyle::hsStandard},
               {THintWindowClass::Oval, THintStyle::hsOval}};
  for (const auto& c : cases) {
    app.SetHintWindowClass(c.Found);
    {
      THintManager m;
      m.SetStyle(c.Chosen);
      m.SetApplyDesign(true);
    }
    EXPECT_EQ(app.HintWindowClass(), c.Found) << static_cast<int>(c.Chosen);
  }
  // A manager that chose nothing leaves the window alone.
  app.SetHintWindowClass(THintWindowClass::Oval);
  { THintManager m; }
  EXPECT_EQ(app.HintWindowClass(), THintWindowClass::Oval);
  // The application object outlives this test, so the standard window is put back for the tests
  // that expect it.
  app.SetHintWindowClass(THintWindowClass::Standard);
  EXPECT_TRUE(app.ShowHint());
}

TEST(HintManager, HintImageIsTheBuiltInOneUntilAnotherIsSet) {
  THintManager m;
  EXPECT_EQ(m.HintImage().size(), QSize(16, 16));
  // Addresses are compared, not pixels: until an image is set, and again after ResetHintImage, the
  // getter must return a reference to the shared built-in picture itself.
  EXPECT_EQ(&m.HintImage(), &DefaultHintImage());
  EXPECT_FALSE(m.HintImageChanged());
  QImage own(8, 8, QImage::Format_ARGB32);
  own.fill(Qt::red);
  m.SetHintImage(own);
  own.fill(Qt::blue);  // the manager keeps its own copy
  EXPECT_EQ(m.HintImage().pixelColor(0, 0), QColor(Qt::red));
  EXPECT_TRUE(m.HintImageChanged());
  // The built-in picture is untouched.
  EXPECT_EQ(DefaultHintImage().size(), QSize(16, 16));
  m.ResetHintImage();
  EXPECT_EQ(&m.HintImage(), &DefaultHintImage());
}

}  // namespace
}  // namespace orvix
