// Capturing and applying the toolbar set: the default layout, switching all
// toolbars, and which toolbars an applied layout moves.

#include <gtest/gtest.h>

#include "base/memory_stream.h"
#include "toolbar_fixture.h"
#include "toolbars/floating_tool_window.h"

namespace orvix::test {
namespace {

// The expected positions follow from the band widths: Mode starts at 11 and is 154 wide, Map is
// 139 wide, and 13 pixels separate neighbours. So Map belongs at 11 + 154 + 13 = 178 and Help at
// 178 + 139 + 13 = 330.
TEST(DocToolbarsTest, RestoreDefaultLayoutDocksAFloatedToolbarBackAndShowsAHiddenOne) {
  TToolbarForm form;
  form.show();
  form.Map->ManualFloat(QRect(500, 400, 10, 10));
  SetToolbarVisible(form.Help, false);
  ASSERT_TRUE(form.Map->Floating());
  ASSERT_TRUE(form.Map->FloatingWindow()->isVisible());

  bool bandInfoCalled = false;
  form.Bar->OnBandInfo = [&](TDockControlBar&, QWidget*, QMargins&, int&, int&) { bandInfoCalled = true; };
  form.Toolbars->RestoreDefaultLayout();

  EXPECT_FALSE(form.Map->Floating());
  EXPECT_EQ(form.Map->parentWidget(), form.Bar);
  EXPECT_EQ(form.Map->pos(), QPoint(178, 2));
  EXPECT_FALSE(form.Map->FloatingWindow()->isVisible());
  EXPECT_TRUE(form.Help->isVisible());
  EXPECT_EQ(form.Help->pos(), QPoint(330, 2));
  // Everything ApplyLayout suspends is back.
  EXPECT_EQ(form.Bar->ArrangeCount, 0);
  EXPECT_TRUE(form.Bar->AutoSize());
  EXPECT_TRUE(form.updatesEnabled());
  // Cleared because the restore may itself have asked for band sizes; only a call made by
  // StickControls now shows that the handler is still attached.
  bandInfoCalled = false;
  form.Bar->StickControls();
  EXPECT_TRUE(bandInfoCalled);
  EXPECT_EQ(form.Bar->height(), TDockControlBar::kRowHeight);
}

TEST(DocToolbarsTest, AppliedLayoutMovesToolbarsBackAndSkipsUnknownNames) {
  TToolbarForm form;
  TMemoryStream declared;
  form.Toolbars->SaveToStream(declared, true);
  // "Помощь" dragged to a second row; "Режим" before it stays in place.
  form.Help->move(11, 28);
  form.Bar->StickControls();
  // Fatal, because without a second row the single-row height checked at the end would prove
  // nothing.
  ASSERT_EQ(form.Bar->height(), 2 * TDockControlBar::kRowHeight);
  declared.SetPosition(0);
  form.Toolbars->LoadFromStream(declared);
  form.Toolbars->AddFixedToolbar().ToolbarName = "NoSuchToolbar";
  form.Toolbars->ApplyLayout();
  EXPECT_EQ(form.Help->pos(), QPoint(330, 2));
  EXPECT_EQ(form.Mode->pos(), QPoint(11, 2));
  EXPECT_EQ(form.Map->pos(), QPoint(178, 2));
  EXPECT_EQ(form.Bar->height(), TDockControlBar::kRowHeight);
}

TEST(DocToolbarsTest, AToolbarWithoutAnEntryIsLeftAlone) {
  TToolbarForm form;
  // Taken while Map is still docked, so an entry for it, if one were applied, would dock it again
  // and fail the test.
  form.Toolbars->CaptureLayout();
  TMemoryStream two;
  form.Toolbars->SaveToStream(two, false);
  TToolbarLayout onlyModeAndHelp;
  two.SetPosition(0);
  onlyModeAndHelp.ReadLayout(two);
  form.Map->ManualFloat(QRect(300, 300, 1, 1));
  form.Toolbars->ClearToolbars();
  // The stream held three entries in component order, Mode, Help, Map, so copying the first two
  // leaves Map without one.
  for (int i = 0; i < 2; ++i) form.Toolbars->AddFixedToolbar() = onlyModeAndHelp.Toolbars(i);
  form.Toolbars->ApplyLayout();
  EXPECT_TRUE(form.Map->Floating());
}

TEST(DocToolbarsTest, SwitchingAllToolbarsConcernsDockedOnesOnly) {
  TToolbarForm form;
  form.show();
  form.Map->ManualFloat(QRect(500, 400, 10, 10));
  form.Toolbars->SwitchAllToolbars(false);
  EXPECT_TRUE(form.Mode->isHidden());
  EXPECT_TRUE(form.Help->isHidden());
  EXPECT_TRUE(form.Map->isVisible());
  EXPECT_FALSE(form.Toolbars->Toolbars(0).Visible);  // the entries were captured

  // A disabled toolbar is passed over when all are switched on, so Help stays hidden from the
  // first switch.
  form.Help->setEnabled(false);
  form.Toolbars->SwitchAllToolbars(true);
  EXPECT_TRUE(form.Mode->isVisible());
  EXPECT_TRUE(form.Help->isHidden());
  EXPECT_TRUE(form.Map->isVisible());
}

TEST(DocToolbarsTest, TheDefaultOfAWindowClassIsRecordedOnce) {
  TToolbarForm form;
  form.Map->ManualFloat(QRect(500, 400, 10, 10));
  // A second set over the same window sees "Карта" floating, but the default stays.
  TDocToolbars second(form.Bar);
  // Had the second set recorded the default anew, this restore would leave Map floating.
  form.Toolbars->RestoreDefaultLayout();
  EXPECT_FALSE(form.Map->Floating());
  ASSERT_NE(FindDefaultLayout("TToolbarForm"), nullptr);
  // Has to run before `other` is built, since building a form of that class records its default.
  EXPECT_EQ(FindDefaultLayout("TOtherToolbarForm"), nullptr);
  TOtherToolbarForm other;
  EXPECT_NE(FindDefaultLayout("TOtherToolbarForm"), nullptr);
}

TEST(DocToolbarsTest, ASetWithoutControlBarTouchesNoControls) {
  // Declared before the form so as to outlive it: a form writes its layout to this registry when
  // it is destroyed.
  TScopedToolbarStorage storage;
  TToolbarForm form;
  TDocToolbars detached(nullptr);
  detached.CaptureLayout();
  detached.ApplyLayout();
  detached.SwitchAllToolbars(false);
  EXPECT_EQ(detached.Count(), 0);
  EXPECT_TRUE(detached.FormClassName.empty());
  // Restoring without a bar reads the stored layout instead.
  TMemoryStream stored;
  form.Toolbars->SaveToStream(stored, true);
  detached.FormClassName = "TToolbarForm";
  storage.Registry.WriteBinary(TRegistryScope::User, TDocToolbars::GetRegistryKey() + "TToolbarForm",
                               kToolbarConfigurationValue, stored.Bytes());
  detached.RestoreDefaultLayout();
  EXPECT_EQ(detached.Count(), 3);
  // Tests isHidden because the form was never shown; the detached set's switch-off must not have
  // reached Mode.
  EXPECT_FALSE(form.Mode->isHidden());
}

}  // namespace
}  // namespace orvix::test
