// Going back and forward through the views, with the keys and the mouse's
// side buttons, and the keys the control answers itself.

#include <gtest/gtest.h>

#include "container_fixture.h"
#include "input_driver.h"

namespace orvix {
namespace {

using testing::ContainerTest;
using testing::TInputDriver;

class ViewKeysTest : public ContainerTest {
protected:
  void SetUp() override {
    ContainerTest::SetUp();
    MakeContainer(400, 300);
    C->ZoomToFullExtent(TZoomMode::zmNone);
    C->setFocus();
  }
  TContainerView Now() const { return {C->ViewScale(), C->ViewOrigin()}; }
  // The origin tolerance is a billionth of a pixel turned into flat units, so the check is equally
  // strict at each scale: at 0.4 it allows 2.5e-9 units.
  void ExpectView(const TContainerView& V) {
    EXPECT_DOUBLE_EQ(C->ViewScale(), V.Scale);
    EXPECT_NEAR(C->ViewOrigin().X, V.Origin.X, 1e-9 / V.Scale);
    EXPECT_NEAR(C->ViewOrigin().Y, V.Origin.Y, 1e-9 / V.Scale);
  }
};

// The views are visited as a, b, c, back to b and a, then forward to b and c. From b a new view d
// replaces c as the way forward, while b stays behind d.
TEST_F(ViewKeysTest, BackThenForwardReturnsAndANewViewDropsTheForwardViews) {
  const TContainerView a = Now();
  C->ZoomInStep(std::nullopt, TZoomMode::zmNone, false);
  const TContainerView b = Now();
  C->PanBy(nullptr, TZoomMode::zmNone, 10, 0);
  const TContainerView c = Now();
  C->PreviousView();
  ExpectView(b);
  C->PreviousView();
  ExpectView(a);
  C->NextView();
  ExpectView(b);
  C->NextView();
  ExpectView(c);
  EXPECT_EQ(C->NextSavedView(), nullptr);
  // With nothing ahead, going forward must leave the view where it is.
  C->NextView();
  ExpectView(c);

  C->PreviousView();
  ASSERT_NE(C->NextSavedView(), nullptr);
  // The coarse step out undoes the coarse step in, so d lies where a did. It still counts as a new
  // view, and that is what drops c.
  C->ZoomOutStep(std::nullopt, TZoomMode::zmNone, false);
  EXPECT_EQ(C->NextSavedView(), nullptr);
  const TContainerView d = Now();
  C->NextView();
  ExpectView(d);
  C->PreviousView();
  ExpectView(b);
}

TEST_F(ViewKeysTest, KeysPanAndZoomTheView) {
  const double w = C->ClientWidth(), h = C->ClientHeight();
  struct TCase {
    const char* Name;
    int Key;
    Qt::KeyboardModifiers Keys;
    double Zoom;          // factor on the scale
    double DX, DY;        // view centre's move in pixels of the old scale
  } cases[] = {
      {"right", Qt::Key_Right, {}, 1, 0.1 * w, 0},
      {"left", Qt::Key_Left, {}, 1, -0.1 * w, 0},
      {"up", Qt::Key_Up, {}, 1, 0, 0.1 * h},  // flat Y grows upwards
      {"down", Qt::Key_Down, {}, 1, 0, -0.1 * h},
      {"page right", Qt::Key_Right, Qt::ShiftModifier, 1, w, 0},
      {"page down", Qt::Key_Down, Qt::ShiftModifier, 1, 0, -h},
      {"plus", Qt::Key_Plus, {}, 1.25, 0, 0},
      {"keypad plus", Qt::Key_Plus, Qt::KeypadModifier, 1.25, 0, 0},
      {"equals", Qt::Key_Equal, {}, 1.25, 0, 0},
      {"minus", Qt::Key_Minus, {}, 1 / 1.25, 0, 0},
      {"keypad minus", Qt::Key_Minus, Qt::KeypadModifier, 1 / 1.25, 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The steps add up over the cases because the view is not reset, so the expected values start
    // from the scale and centre read just after this step.
    C->ZoomInStep(std::nullopt, TZoomMode::zmNone, false);  // room to pan inside the map
    const double scale = C->ViewScale();
    const TFlatPoint centre = C->GetViewCenter();
    TInputDriver(*C).Key(c.Key, c.Keys);
    EXPECT_NEAR(C->ViewScale(), scale * c.Zoom, scale * 1e-9);
    // Pixels divided by the old scale give flat units. With a client width of 400 and a scale of
    // 0.5, Right moves the centre by 40 / 0.5 = 80 units, checked to within one pixel, here 2
    // units.
    EXPECT_NEAR(C->GetViewCenter().X, centre.X + c.DX / scale, 1 / scale);
    EXPECT_NEAR(C->GetViewCenter().Y, centre.Y + c.DY / scale, 1 / scale);
  }
  const TContainerView zoomed = Now();
  TInputDriver(*C).Key(Qt::Key_Home);
  C->ZoomToFullExtent(TZoomMode::zmNone);  // a second fit changes nothing
  // Home has already fitted the map, so the second fit saves nothing and the newest entry is still
  // the zoomed view.
  EXPECT_EQ(C->LastSavedView()->Scale, zoomed.Scale);
  // With Alt held, the arrows walk through the history instead of panning.
  TInputDriver(*C).Key(Qt::Key_Left, Qt::AltModifier);
  ExpectView(zoomed);
  TInputDriver(*C).Key(Qt::Key_Right, Qt::AltModifier);
  EXPECT_LT(C->ViewScale(), zoomed.Scale);
}

TEST_F(ViewKeysTest, AKeyClaimedFirstDoesNotMoveTheView) {
  C->ZoomInStep(std::nullopt, TZoomMode::zmNone, false);
  const TContainerView before = Now();
  // The handler gets the key by reference. Setting it to 0 claims the key before the control acts
  // on it, and a key left as it was, such as Left below, still pans.
  C->OnKeyDown = [](TCustomContainer&, int& Key, TShiftState) {
    if (Key == Qt::Key_Right) Key = 0;
  };
  TInputDriver(*C).Key(Qt::Key_Right);
  ExpectView(before);
  TInputDriver(*C).Key(Qt::Key_Left);
  EXPECT_LT(C->ViewOrigin().X, before.Origin.X);
}

TEST_F(ViewKeysTest, TheMouseSideButtonsGoBackAndForward) {
  const TContainerView a = Now();
  C->ZoomInStep(std::nullopt, TZoomMode::zmNone, false);
  const TContainerView b = Now();
  {
    TInputDriver input(*C);
    // The pointer position has no effect on the result: the saved view comes back whole.
    input.Press(Qt::BackButton, {100, 100});
    input.Release(Qt::BackButton, {100, 100});
  }
  ExpectView(a);
  {
    TInputDriver input(*C);
    input.Press(Qt::ForwardButton, {100, 100});
    input.Release(Qt::ForwardButton, {100, 100});
  }
  ExpectView(b);
}

}  // namespace
}  // namespace orvix
