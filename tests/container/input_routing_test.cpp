/*
 * Sends synthetic mouse and key events to a container and checks where they end up: in the active
 * mode, in listening modes, in the container's events or in its default action. SetUp hooks
 * OnMouseDown and OnMouseUp to fill Downs and Ups, so a test can tell an input that was passed on
 * from one that was consumed. A press that starts a drag or opens a menu does not return until
 * that ends, so the steps for the time in between are queued with Then before Press is called.
 */
#include <QApplication>
#include <QMenu>
#include <gtest/gtest.h>

#include "container/standard_modes.h"
#include "container_fixture.h"
#include "input_driver.h"

namespace orvix {
namespace {

using testing::ContainerTest;
using testing::DrainRefresher;
using testing::TInputDriver;

// Records the presses it is offered and what Handled was when it saw them.
class TPressMode : public TContainerModeHandler {
  ORVIX_MODE_CLASS(TPressMode)
  using TContainerModeHandler::TContainerModeHandler;
  bool IsListening() override { return Listening; }
  void MouseDown(TMouseButton Button, TShiftState, int, int, bool& Handled) override {
    // Stored before this mode answers, so Seen holds what an earlier mode left in Handled, not
    // this mode's own reply.
    Seen.push_back({Button, Handled});
    if (SetHandled) Handled = true;
  }
  void MouseUp(TMouseButton, TShiftState, int, int, bool& Handled) override {
    if (SetHandled) Handled = true;
  }
  void KeyDown(int& Key, TShiftState) override {
    // Stored before the key may be cleared: a mode that consumes a key still lists it, and a 0
    // here means that another mode consumed it first.
    Keys.push_back(Key);
    if (ClearKeys) Key = 0;
  }
  bool IsKeyListening() override { return Listening; }

  struct TSeen {
    TMouseButton Button;
    bool Handled;
  };
  std::vector<TSeen> Seen;
  std::vector<int> Keys;
  // Listening answers both IsListening and IsKeyListening, so one switch opens an inactive mode to
  // mouse and keyboard alike.
  bool Listening = false, SetHandled = false, ClearKeys = false;
};

class InputRoutingTest : public ContainerTest {
protected:
  void SetUp() override {
    ContainerTest::SetUp();
    MakeContainer(400, 300);
    C->ZoomToFullExtent(TZoomMode::zmNone);
    DrainRefresher();
    C->OnMouseDown = [this](TCustomContainer&, TMouseButton B, TShiftState, int, int) { Downs.push_back(B); };
    C->OnMouseUp = [this](TCustomContainer&, TMouseButton B, TShiftState, int, int) { Ups.push_back(B); };
  }
  std::vector<TMouseButton> Downs, Ups;
};

TEST_F(InputRoutingTest, RightAndMiddleButtonsDragThePictureByExactlyTheDrag) {
  for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    // Both buttons run on the same container, so the logs are emptied or the second pass would
    // count two presses.
    Downs.clear();
    Ups.clear();
    // Read again in each pass, because the first drag has already moved the view and added a
    // history entry.
    const TFlatPoint origin = C->ViewOrigin();
    const int history = C->HistoryCount();
    TInputDriver input(*C);
    input.Then([&] {
      EXPECT_TRUE(C->IsDragging());
      input.Move({70, 110});
      input.Key(Qt::Key_Escape);  // discarded while dragging
      input.Release(button, {70, 110});
    });
    input.Press(button, {100, 100});
    EXPECT_FALSE(C->IsDragging());
    EXPECT_FALSE(input.WatchdogFired());
    // The picture followed the pointer 30 pixels left and 10 down.
    EXPECT_NEAR(C->ViewOrigin().X, origin.X + 30 / C->ViewScale(), 1e-9);
    // Pixel Y grows downward and flat Y upward, so a picture moved 10 pixels down shows a higher
    // flat Y at its origin.
    EXPECT_NEAR(C->ViewOrigin().Y, origin.Y + 10 / C->ViewScale(), 1e-9);
    EXPECT_EQ(C->HistoryCount(), history + 1);
    EXPECT_EQ(Downs.size(), 1u);
    EXPECT_TRUE(Ups.empty()) << "the release ended the drag and went nowhere else";
    EXPECT_EQ(C->LastPressPoint, (TPoint{100, 100}));
  }
}

TEST_F(InputRoutingTest, AHandledPressSuppressesTheDefaultButListeningModesAreStillCalled) {
  TPressMode& active = C->RegisterMode<TPressMode>(0);
  TPressMode& deaf = C->RegisterMode<TPressMode>(1);
  TPressMode& listening = C->RegisterMode<TPressMode>(2);
  listening.Listening = true;
  C->ActivateMode(&active, -1, -1);
  active.SetHandled = true;
  const TFlatPoint origin = C->ViewOrigin();
  TInputDriver input(*C);
  input.Press(Qt::RightButton, {100, 100});  // a drag would wait for the watchdog
  input.Release(Qt::RightButton, {100, 100});
  EXPECT_FALSE(input.WatchdogFired());
  EXPECT_EQ(C->ViewOrigin(), origin);
  ASSERT_EQ(active.Seen.size(), 1u);
  EXPECT_FALSE(active.Seen[0].Handled);
  ASSERT_EQ(listening.Seen.size(), 1u);
  EXPECT_TRUE(listening.Seen[0].Handled) << "shares the active mode's answer";
  EXPECT_EQ(listening.Seen[0].Button, TMouseButton::mbRight);
  EXPECT_TRUE(deaf.Seen.empty());
  // A handled left release fires no OnMouseUp; an unhandled one does.
  input.Click({10, 10});
  EXPECT_TRUE(Ups.empty());
  active.SetHandled = listening.SetHandled = false;
  input.Click({10, 10});
  // One entry proves that the earlier right and left releases, which were handled, left nothing
  // here.
  EXPECT_EQ(Ups, std::vector<TMouseButton>{TMouseButton::mbLeft});
}

TEST_F(InputRoutingTest, KeysGoToTheActiveAndKeyListeningModesWhichMayConsumeThem) {
  TPressMode& active = C->RegisterMode<TPressMode>(0);
  TPressMode& listening = C->RegisterMode<TPressMode>(1);
  listening.Listening = true;
  C->ActivateMode(&active, -1, -1);
  std::vector<int> fired;
  C->OnKeyDown = [&](TCustomContainer&, int& Key, TShiftState) { fired.push_back(Key); };
  TInputDriver input(*C);
  input.Key(Qt::Key_A);
  active.ClearKeys = true;
  input.Key(Qt::Key_B);
  EXPECT_EQ(active.Keys, (std::vector<int>{Qt::Key_A, Qt::Key_B}));
  // Consuming a key means setting it to 0, not ending the round: for Key_B the active mode sees
  // the key, while the listening mode and OnKeyDown are still called and get 0.
  EXPECT_EQ(listening.Keys, (std::vector<int>{Qt::Key_A, 0}));
  EXPECT_EQ(fired, (std::vector<int>{Qt::Key_A, 0}));
}

TEST_F(InputRoutingTest, EveryMoveReportsTheFlatPositionBeforeTheModeSeesIt) {
  std::vector<TFlatPoint> positions;
  C->OnCursorPosChange = [&](TCustomContainer&, const TFlatPoint& P) { positions.push_back(P); };
  TInputDriver input(*C);
  input.Move({40, 30});
  input.Move({200, 150});
  ASSERT_EQ(positions.size(), 2u);
  const TFlatPoint expected = C->ScreenToFlat({200, 150});
  EXPECT_EQ(positions[1], expected);
  EXPECT_EQ(C->MouseClientPos(), (TPoint{200, 150}));
}

TEST_F(InputRoutingTest, APopupMenuReplacesTheRightButtonDrag) {
  QMenu menu;
  menu.addAction("x");
  C->PopupMenu = &menu;
  bool shown = false;
  TInputDriver input(*C);
  input.Then([&] {
    // Tested inside the menu's own loop, since both conditions are true only until the menu
    // closes.
    shown = QApplication::activePopupWidget() == &menu && C->PopupShown();
    menu.close();
  });
  const TFlatPoint origin = C->ViewOrigin();
  input.Press(Qt::RightButton, {100, 100});
  input.Release(Qt::RightButton, {100, 100});
  EXPECT_TRUE(shown);
  EXPECT_FALSE(C->PopupShown());
  EXPECT_EQ(C->ViewOrigin(), origin);
  // The menu is a local and the container outlives the test body, so the container must not be
  // left pointing at it.
  C->PopupMenu = nullptr;
}

}  // namespace
}  // namespace orvix
