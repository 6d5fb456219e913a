/*
 * Checks how a container registers, finds, activates and feeds its mode handlers, the objects that
 * react to input on its behalf. Small handler classes count their calls, swallow chosen events or
 * override nothing, and the tests compare those records with the container's state. Events go to
 * the active mode first and then to modes that listen, with one handled flag passed along; only an
 * unhandled event reaches the container's own reaction, such as zooming. The fixture counts mode
 * changes and collects reported failures.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "container/mode_measure_distance.h"
#include "container/mode_measure_square.h"
#include "container/mode_quick_info.h"
#include "container/standard_modes.h"
#include "container/texts.h"
#include "container_fixture.h"

namespace orvix {
namespace {

using testing::ContainerTest;

// Counts what the container calls; optionally answers Handled or fails.
class TRecordingMode : public TContainerModeHandler {
  ORVIX_MODE_CLASS(TRecordingMode)
  using TContainerModeHandler::TContainerModeHandler;
  void Activate() override { ++Activations; }
  void Deactivate() override {
    ++Deactivations;
    // Thrown after counting, so a failed deactivation is still recorded.
    if (FailDeactivate) throw EOrvixError("отказ");
  }
  bool IsListening() override { return Listening; }
  void MouseWheel(TShiftState, TPoint, bool, bool& Handled) override {
    // Stores the flag as it arrives, before this handler changes it, which shows what earlier
    // handlers decided.
    SeenHandled.push_back(Handled);
    // Only ever sets the flag. Clearing it would undo the decision of a handler that ran before.
    if (SetHandled) Handled = true;
  }
  void ScaleChanged() override { ++ScaleChanges; }
  TCursor GetCursor(TShiftState, int, int) override { return crZoomIn; }

  int Activations = 0, Deactivations = 0, ScaleChanges = 0;
  bool FailDeactivate = false, Listening = false, SetHandled = false;
  std::vector<bool> SeenHandled;
};

// Overrides nothing at all.
class TBareMode : public TContainerModeHandler {
  ORVIX_MODE_CLASS(TBareMode)
  using TContainerModeHandler::TContainerModeHandler;
};

// Stand-ins for the concrete navigation modes built elsewhere.
class TContainerModePanStandIn : public TContainerModeNavigate {
  ORVIX_MODE_CLASS(TContainerModePanStandIn)
  using TContainerModeNavigate::TContainerModeNavigate;
};
// A second class with the same base, so that lookups can be shown to tell siblings and base apart.
class TContainerModeZoomInStandIn : public TContainerModeNavigate {
  ORVIX_MODE_CLASS(TContainerModeZoomInStandIn)
  using TContainerModeNavigate::TContainerModeNavigate;
};

// Swallows every event of one type.
class TSwallowingMode : public TContainerModeHandler {
  ORVIX_MODE_CLASS(TSwallowingMode)
  using TContainerModeHandler::TContainerModeHandler;
  void HandleMessage(QEvent* Message, bool& Handled) override {
    Seen.push_back(Message->type());
    // Assigned for every message, so an event of another type comes out as not handled whatever
    // the flag was before.
    Handled = Message->type() == Swallow;
  }
  // With None no real event matches, so the handler only records.
  QEvent::Type Swallow = QEvent::None;
  std::vector<QEvent::Type> Seen;
};

class ModesTest : public ContainerTest {
protected:
  void SetUp() override {
    ContainerTest::SetUp();
    MakeContainer(200, 100);
    // Hooked up once the container exists, so the count starts from 0 with no mode active.
    C->OnModeChange = [this](TCustomContainer&) { ++ModeChanges; };
  }
  int ModeChanges = 0;
};

TEST_F(ModesTest, AHandlerThatOverridesNothingIsAValidMode) {
  TBareMode& bare = C->RegisterMode<TBareMode>(0);
  // The mode name is the class name without its leading T.
  EXPECT_EQ(bare.GetModeName(), "BareMode");
  // Starts as true to show that the default handler writes false itself. It also has to accept a
  // null message, since it has no need to look at one.
  bool handled = true;
  bare.HandleMessage(nullptr, handled);
  EXPECT_FALSE(handled);
  EXPECT_EQ(C->GetModeCursor(0, 1, 1), crArrow);  // no active mode: the arrow
  EXPECT_EQ(C->CurrentCursor(), crArrow);
  EXPECT_EQ(C->viewport()->cursor().shape(), Qt::ArrowCursor);
  EXPECT_TRUE(C->ActivateMode(&bare, -1, -1));
  // An active mode without a cursor of its own gives crDefault, which differs from the arrow used
  // when no mode is active.
  EXPECT_EQ(C->GetModeCursor(0, 1, 1), crDefault);
  EXPECT_EQ(C->CurrentCursor(), crDefault);
  TRecordingMode& zoom = C->RegisterMode<TRecordingMode>(0);
  C->ActivateMode(&zoom, -1, -1);
  // The zoom cursor is a picture, not a standard shape, so the images are compared.
  EXPECT_EQ(C->viewport()->cursor().pixmap().toImage(), ScreenCursor(crZoomIn).pixmap().toImage());
}

// An index of -1 means "leave as it is", and both indices start at 0; that is why asking for 0, 0
// after -1, -1 changes nothing. The counts in the table are running totals, so the order of the
// rows matters.
TEST_F(ModesTest, ActivationFiresModeChangeExactlyWhenTheModeOrItsItemChanges) {
  TRecordingMode& a = C->RegisterMode<TRecordingMode>(0);
  TRecordingMode& b = C->RegisterMode<TRecordingMode>(1);
  const struct {
    TContainerModeHandler* Handler;
    int Group, Item;
    bool Result;
    int Changes, AActivations, ADeactivations, BActivations;
  } steps[] = {
      {nullptr, -1, -1, false, 0, 0, 0, 0},  // nothing active, nothing asked
      {&a, -1, -1, true, 1, 1, 0, 0},
      {&a, -1, -1, false, 1, 1, 0, 0},       // the same again
      {&a, 0, 0, false, 1, 1, 0, 0},         // the same sub-item
      {&a, 2, -1, true, 2, 2, 1, 0},         // a new sub-item re-activates
      {&b, 3, 4, true, 3, 2, 2, 1},
      {nullptr, -1, -1, true, 4, 2, 2, 1},   // deactivates b, none left
  };
  // In the fifth row the same handler gets group 2, so it is deactivated and activated again: both
  // its totals go up by one and one change is fired.
  for (const auto& s : steps) {
    EXPECT_EQ(C->ActivateMode(s.Handler, s.Group, s.Item), s.Result);
    EXPECT_EQ(ModeChanges, s.Changes);
    EXPECT_EQ(a.Activations, s.AActivations);
    EXPECT_EQ(a.Deactivations, s.ADeactivations);
    EXPECT_EQ(b.Activations, s.BActivations);
  }
  EXPECT_EQ(C->ActiveMode(), nullptr);
  EXPECT_EQ(b.Deactivations, 1);
  EXPECT_EQ(a.GroupIndex, 2);
  // Still 0, because the step that set group 2 passed -1 for the item.
  EXPECT_EQ(a.ItemIndex, 0);
  EXPECT_EQ(b.GroupIndex, 3);
  EXPECT_EQ(b.ItemIndex, 4);
}

// A mode that fails while being left cannot keep the container from moving to another mode. When
// the same mode is only restarted for a new sub-item, the exception reaches the caller.
TEST_F(ModesTest, AFailingDeactivateStillSwitches) {
  TRecordingMode& a = C->RegisterMode<TRecordingMode>(0);
  TBareMode& bare = C->RegisterMode<TBareMode>(0);
  C->ActivateMode(&a, -1, -1);
  a.FailDeactivate = true;
  EXPECT_TRUE(C->ActivateMode(&bare, -1, -1));
  EXPECT_EQ(C->ActiveMode(), &bare);
  // Re-activating with a new sub-item lets the failure through.
  C->ActivateMode(&a, -1, -1);
  EXPECT_THROW(C->ActivateMode(&a, 1, 1), EOrvixError);
}

TEST_F(ModesTest, LookupByExactClassByNameAndByClassName) {
  TContainerModePanStandIn& pan = C->RegisterMode<TContainerModePanStandIn>(0);
  TContainerModeZoomInStandIn& zoom = C->RegisterMode<TContainerModeZoomInStandIn>(0);
  C->RegisterMode<TContainerModeZoomInStandIn>(0);  // no check for duplicates
  EXPECT_EQ(C->ModeHandlers().size(), 3u);
  // Lookup wants the exact class: the registered handlers derive from this one, yet it is not
  // found.
  EXPECT_EQ(C->FindMode<TContainerModeNavigate>(0), nullptr);
  EXPECT_EQ(C->FindMode<TContainerModeHandler>(0), nullptr);
  EXPECT_EQ(C->FindMode<TContainerModePanStandIn>(0), &pan);
  // The id has to match as well as the class.
  EXPECT_EQ(C->FindMode<TContainerModePanStandIn>(1), nullptr);
  EXPECT_EQ(C->FindMode<TContainerModeZoomInStandIn>(0), &zoom);  // the first one
  EXPECT_EQ(C->FindModeByName("ContainerModeZoomInStandIn"), &zoom);
  // FindModeByName is case-sensitive, while SetModeByClassName below ignores case. Both take the
  // name without the leading T.
  EXPECT_EQ(C->FindModeByName("containermodezoominstandin"), nullptr);
  EXPECT_TRUE(C->SetModeByClassName("containermodepanstandin", -1, -1));
  EXPECT_EQ(C->ActiveMode(), &pan);
  // Only the activation counts; the lookups before it changed nothing.
  EXPECT_EQ(ModeChanges, 1);
  EXPECT_FALSE(C->SetModeByClassName("ContainerModeNothing", -1, -1));
  EXPECT_FALSE(C->SetModeByClassName("TContainerModePanStandIn", -1, -1));
}

TEST_F(ModesTest, SetModeRegistersAnUnknownClass) {
  // No handler of this class is registered yet, so one is created with id 7 and activated. The
  // second call finds it again and returns false, since nothing changes.
  EXPECT_TRUE(C->SetMode(&ModeClassOf<TRecordingMode>(), 7, -1, -1));
  ASSERT_EQ(C->ModeHandlers().size(), 1u);
  EXPECT_EQ(C->ActiveMode()->Id, 7);
  EXPECT_FALSE(C->SetMode(&ModeClassOf<TRecordingMode>(), 7, -1, -1));
  EXPECT_EQ(C->ModeHandlers().size(), 1u);
  // A null class means no mode. The handler is deactivated and the cursor falls back to the arrow.
  EXPECT_TRUE(C->SetMode(nullptr, 0, -1, -1));
  EXPECT_EQ(C->ActiveMode(), nullptr);
  EXPECT_EQ(C->CurrentCursor(), crArrow);
}

TEST_F(ModesTest, ListeningModesShareTheHandledFlag) {
  TRecordingMode& active = C->RegisterMode<TRecordingMode>(0);
  TRecordingMode& deaf = C->RegisterMode<TRecordingMode>(1);
  TRecordingMode& listening = C->RegisterMode<TRecordingMode>(2);
  listening.Listening = true;
  C->ActivateMode(&active, -1, -1);
  active.SetHandled = true;
  const double scale = C->ViewScale();
  // The active mode sees the flag as false and sets it, so the listening mode already receives
  // true. The third mode is neither active nor listening and gets no call.
  EXPECT_TRUE(C->WheelStep(0, {0, 0}, true));
  EXPECT_EQ(active.SeenHandled, std::vector<bool>{false});
  EXPECT_EQ(listening.SeenHandled, std::vector<bool>{true});
  EXPECT_TRUE(deaf.SeenHandled.empty());
  EXPECT_EQ(C->ViewScale(), scale);  // handled: no zoom
  active.SetHandled = false;
  // Now no handler claims the step, so the container zooms. Listening covers input but not view
  // changes, so only the active mode is told of the new scale.
  C->WheelStep(0, {0, 0}, true);
  EXPECT_NE(C->ViewScale(), scale);
  EXPECT_EQ(active.ScaleChanges, 1);  // only the active mode hears of view changes
  EXPECT_EQ(listening.ScaleChanges, 0);
}

}  // namespace
}  // namespace orvix

namespace orvix {
namespace {

// The distance goes in as an angle delta, with the pixel delta left empty. In Qt's units 120 is
// one notch of an ordinary wheel.
QWheelEvent WheelAt(TCustomContainer& C, QPoint Pixel, int Delta) {
  return QWheelEvent(Pixel, C.viewport()->mapToGlobal(Pixel), QPoint(), QPoint(0, Delta), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
}

TEST_F(ModesTest, TheActiveModeSeesEventsFirstAndCanSwallowThem) {
  TSwallowingMode& mode = C->RegisterMode<TSwallowingMode>(0);
  C->ActivateMode(&mode, -1, -1);
  const double scale = C->ViewScale();
  mode.Swallow = QEvent::Wheel;
  QWheelEvent swallowed = WheelAt(*C, {50, 50}, -120);
  // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
  QApplication::sendEvent(C->viewport(), &swallowed);
  EXPECT_EQ(C->ViewScale(), scale);
  mode.Swallow = QEvent::None;
  QWheelEvent wheel = WheelAt(*C, {50, 50}, -120);
  QApplication::sendEvent(C->viewport(), &wheel);
  // One notch with a negative delta divides the scale by 1.1. The same event had no effect while
  // the mode swallowed it.
  EXPECT_NEAR(C->ViewScale(), scale / 1.1, 1e-12);
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  // Keys go to the container itself and wheel events to its viewport; the mode has to see both.
  QApplication::sendEvent(C.get(), &key);
  EXPECT_NE(std::find(mode.Seen.begin(), mode.Seen.end(), QEvent::KeyPress), mode.Seen.end());
}

// Qt does not support exceptions passing through its event delivery, so the container has to catch
// them and report the message. The failure here comes from a user handler that runs during the
// zoom.
TEST_F(ModesTest, FailuresInsideEventsAreReportedNotThrownThroughQt) {
  C->OnScaleChange = [](TCustomContainer&) { throw EOrvixError("обработчик"); };
  QWheelEvent wheel = WheelAt(*C, {50, 50}, 120);
  QApplication::sendEvent(C->viewport(), &wheel);
  ASSERT_EQ(Reported.size(), 1u);
  EXPECT_EQ(Reported[0], "обработчик");
}

}  // namespace
}  // namespace orvix
