/*
 * Feeds scripted mouse and key input to a container while it tracks a figure, then checks the
 * points, the view and the exceptions that come out. A tracking call returns only when the
 * tracking is over, so the steps are queued on a TInputDriver beforehand and run inside the call.
 * Track wraps that order for most tests and hands back what was raised as an exception_ptr, which
 * Raised sorts by type. Band, menu state and IsTracking are sampled into locals within the steps
 * because they are gone afterwards, while the tracked points stay readable after the end.
 */
#include <cmath>
#include <numbers>

#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <gtest/gtest.h>

#include "container/silent_abort.h"
#include "container/tracker.h"
#include "container_fixture.h"
#include "document/shape_record.h"
#include "input_driver.h"

namespace orvix {
namespace {

using testing::ContainerTest;
using testing::DrainRefresher;
using testing::TInputDriver;

// Starts a polyline tracking from a left press and fails on a chosen point.
class TFailingTrackMode : public TContainerModeHandler {
  ORVIX_MODE_CLASS(TFailingTrackMode)
  using TContainerModeHandler::TContainerModeHandler;
  // Runs the whole tracking inside the press handler: TrackShape comes back only after the last
  // point. Handled is therefore set after a normal end only; an exception skips it and leaves
  // through this handler.
  void MouseDown(TMouseButton Button, TShiftState, int, int, bool& Handled) override {
    if (Button != TMouseButton::mbLeft) return;
    Container.TrackShape(TTrackKind::tkPolyline);
    Handled = true;
  }
  // The count is read while the new point is still being offered. With FailAtCount at 1 the throw
  // comes when one point is already held, and the refused point is not added to it.
  void Tracked(TFlatPoint&, bool&) override {
    if (Container.TrackPointCount() == FailAtCount) throw EOrvixError("сбой при вводе");
  }
  int FailAtCount = 1;
};

class TrackingTest : public ContainerTest {
protected:
  void SetUp() override {
    ContainerTest::SetUp();
    MakeFittedContainer(400, 300);
  }
  // Runs a tracking of Kind fed by Steps; returns what it raised, if anything.
  std::exception_ptr Track(TTrackKind Kind, const std::function<void(TInputDriver&)>& Steps) {
    // Steps is captured by reference, which is enough because the queued lambda runs before
    // TrackShape returns and so within this call.
    TInputDriver input(*C);
    input.Then([&] { Steps(input); });
    std::exception_ptr error;
    // Takes every exception type, so the two checks below run after a failure as well as after a
    // normal end. The caller decides whether an exception was expected.
    try {
      C->TrackShape(Kind);
    } catch (...) {
      error = std::current_exception();
    }
    EXPECT_FALSE(input.WatchdogFired());
    EXPECT_FALSE(C->IsTracking());
    return error;
  }
  // Passed to TrackPolyline for the shape it builds; the test that receives the shape does not
  // delete it.
  TLocalHeap Heap;
};

// Tells whether Error holds an E or a type derived from it. An exception_ptr can't be inspected
// directly, so it is rethrown and matched by the handlers. A null pointer, meaning nothing was
// raised, and any other type both give false.
template <class E>
bool Raised(const std::exception_ptr& Error) {
  try {
    if (Error) std::rethrow_exception(Error);
  } catch (const E&) {
    return true;
  } catch (...) {
  }
  return false;
}

// A polyline needs two points, so Enter after one click makes TrackPolyline raise ESilentAbort.
TEST_F(TrackingTest, EnterWithOnePolylinePointAborts) {
  TInputDriver input(*C);
  input.Then([&] {
    input.Click({50, 50});
    input.Key(Qt::Key_Return);
  });
  // Handlers are tried in order. EEscapeAbort stands first so that a cancellation is told apart
  // from the plain abort even if ESilentAbort would match it too.
  try {
    C->TrackPolyline(Heap, skPolyLine);
    ADD_FAILURE() << "no abort";
  } catch (const EEscapeAbort&) {
    ADD_FAILURE() << "too few points is not a cancellation";
  } catch (const ESilentAbort&) {
  }
  EXPECT_EQ(C->TrackPointCount(), 1);
}

// The second click has already stored {150, 80}; the double click at the same pixel must finish
// the line without storing it again, which would give three points.
TEST_F(TrackingTest, ADoubleClickEndsAPolylineWithThePointOfItsFirstClick) {
  TInputDriver input(*C);
  input.Then([&] {
    input.Click({50, 50});
    input.Click({150, 80});
    input.DoubleClick(Qt::LeftButton, {150, 80});
    input.Release(Qt::LeftButton, {150, 80});
  });
  auto* line = static_cast<TPolyShape*>(C->TrackPolyline(Heap, skPolyLine));
  // An ASSERT, since Points[1] is read below and must exist.
  ASSERT_EQ(line->NumPoints, 2);
  EXPECT_EQ(line->NumParts, 1);
  EXPECT_EQ(line->Points[0], C->ScreenToFlat({50, 50}));
  EXPECT_EQ(line->Points[1], C->ScreenToFlat({150, 80}));
  // The line runs from x 50 to x 150, so its first point is the left bound and its second the
  // right one.
  EXPECT_EQ(line->Bounds.Left, line->Points[0].X);
  EXPECT_EQ(line->Bounds.Right, line->Points[1].X);
}

// Backspace keeps the first point: one point stays one, while three become two. Enter then ends
// the tracking without an exception even with one point left, because the two-point minimum shows
// in TrackPolyline and not in the bare TrackShape used here.
TEST_F(TrackingTest, BackspaceDeletesTheLastPointOnlyWhenTwoOrMoreExist) {
  const struct {
    int Points, Left;
  } cases[] = {{1, 1}, {2, 1}, {3, 2}};
  for (const auto& c : cases) {
    const std::exception_ptr error = Track(TTrackKind::tkPolyline, [&](TInputDriver& input) {
      for (int i = 0; i < c.Points; ++i) input.Click({20 + 40 * i, 50});
      input.Key(Qt::Key_Backspace);
      input.Key(Qt::Key_Return);
    });
    EXPECT_FALSE(error);
    EXPECT_EQ(C->TrackPointCount(), c.Left) << c.Points << " points";
    // The command code is valid only while a command is handled and must be back at tcNone once
    // the tracking is over.
    EXPECT_EQ(C->Tracker().TrackCommandCode, TTrackCommand::tcNone);
  }
}

// Records the command the construction hook reads from TrackCommandCode.
class TCommandRecorder : public TPatternContainer {
public:
  // Copies the code at the moment of the call, because it reads tcNone again after the tracking.
  void TrackCommand(TFlatPoint&, int) override { Seen.push_back(static_cast<int>(Tracker().TrackCommandCode)); }
  // Offers every construction, so that no key or menu item is held back and each one can reach the
  // hook.
  bool OffersTrackCommand(TTrackCommand) const override { return true; }
  std::vector<int> Seen;
};

// A construction the control does not answer is not offered: its menu item
// is hidden and its key does nothing (no item leads nowhere).
TEST_F(TrackingTest, UnansweredConstructionsAreHiddenFromTheMenu) {
  QStringList shown;
  EXPECT_FALSE(Track(TTrackKind::tkPolyline, [&](TInputDriver& input) {
    input.Click({50, 50});
    // Space is a construction key, but this container does not answer it, so it must neither add a
    // point nor end the input.
    input.Key(Qt::Key_Space);
    // The timer is set before the press so that it fires while the menu is open. It also has to
    // close the menu, or the steps after the press would not get their turn.
    QTimer::singleShot(0, C.get(), [&] {
      for (QAction* action : C->TrackMenu()->actions())
        if (action->isVisible() && !action->isSeparator()) shown << action->text().section('\t', 0, 0);
      C->TrackMenu()->close();
    });
    input.Press(Qt::RightButton, {90, 60}, Qt::ShiftModifier);
    input.Release(Qt::RightButton, {90, 60}, Qt::ShiftModifier);
    input.Key(Qt::Key_Return);
  }));
  EXPECT_EQ(shown, (QStringList{QString::fromUtf8("Отменить ввод"), QString::fromUtf8("Закончить"),
                                QString::fromUtf8("Удалить последнюю точку")}));
  // Neither the Space key nor the right click that opened the menu has added a point to the first
  // one.
  EXPECT_EQ(C->TrackPointCount(), 1);
}

TEST_F(TrackingTest, ConstructionKeysAndMenuItemsReachTheHookWithTheirNumbers) {
  auto* recorder = new TCommandRecorder;
  // The recorder replaces the container made in SetUp and belongs to C from here on; the raw
  // pointer only gives access to Seen. Showing and sizing are repeated because SetUp did them for
  // the old container.
  C.reset(recorder);
  C->show();
  testing::SetClientSize(*C, 400, 300);
  // The numbers are what a descendant's hook has always read.
  const struct {
    // A negative Command means the hook must not be called at all, as for the A key, which stands
    // for no construction.
    int Key;
    int Command;
  } keys[] = {{Qt::Key_Space, 21}, {Qt::Key_Insert, 10}, {Qt::Key_1, 19}, {Qt::Key_3, 12},
              {Qt::Key_6, 20},     {Qt::Key_0, 18},      {Qt::Key_A, -1}};
  for (const auto& c : keys) {
    recorder->Seen.clear();
    EXPECT_FALSE(Track(TTrackKind::tkPolyline, [&](TInputDriver& input) {
      input.Click({50, 50});
      input.Key(c.Key);
      input.Key(Qt::Key_Return);
    }));
    EXPECT_EQ(recorder->Seen, c.Command < 0 ? std::vector<int>{} : std::vector<int>{c.Command}) << c.Key;
    EXPECT_EQ(C->Tracker().TrackCommandCode, TTrackCommand::tcNone);
  }
  // The menu item of a key gives the same command as the key.
  recorder->Seen.clear();
  // An item's text ends with a tab and its key, so the item ending in "\t3" is the one for
  // Qt::Key_3 and must report 12, as the key does in the table above.
  QMenu* menu = C->TrackMenu();
  EXPECT_FALSE(Track(TTrackKind::tkPolyline, [&](TInputDriver& input) {
    input.Click({50, 50});
    QTimer::singleShot(0, C.get(), [&] {
      for (QAction* action : menu->actions())
        if (action->text().endsWith(QStringLiteral("\t3"))) action->trigger();
      menu->close();
    });
    input.Press(Qt::RightButton, {90, 60}, Qt::ShiftModifier);
    input.Release(Qt::RightButton, {90, 60}, Qt::ShiftModifier);
    input.Key(Qt::Key_Return);
  }));
  EXPECT_EQ(recorder->Seen, std::vector<int>{12});
}

// With Ctrl the band turns to the nearest multiple of 15 degrees but keeps its length. The mouse
// at {200, 165} is 100 right of and 35 above the start, about 19.3 degrees, which is nearer to 15
// than to 30.
TEST_F(TrackingTest, CtrlSnapsTheRubberBandToFifteenDegreeSteps) {
  const TPoint start{100, 200};
  const struct {
    QPoint Mouse;
    int Points;
    double ExpectedDegrees;  // from the last point, flat, counter-clockwise
  } cases[] = {
      {{200, 165}, 1, 15},   // about 19 degrees up-right
      {{100, 100}, 1, 90},   // straight up stays
      {{20, 210}, 1, 180},   // about 187 degrees
      {{260, 160}, 2, 15},   // second segment, measured from the first one's direction
  };
  for (const auto& c : cases) {
    TFlatPoint current{}, last{};
    Track(TTrackKind::tkPolyline, [&](TInputDriver& input) {
      input.Click({start.X, start.Y});
      // The second point lies due right of the first, so an angle measured from that segment
      // equals the angle from the X axis. From {160, 200} the mouse at {260, 160} is about 21.8
      // degrees up, hence 15.
      if (c.Points == 2) input.Click({start.X + 60, start.Y});  // along +X
      input.Move(c.Mouse, Qt::ControlModifier);
      // Current is the free end of the band and not a stored point, so it is read before Enter
      // ends the tracking.
      current = C->TrackState().Current;
      last = C->GetTrackPoint(C->TrackPointCount() - 1);
      input.Key(Qt::Key_Return);
    });
    const TFlatPoint mouse = C->ScreenToFlat({c.Mouse.x(), c.Mouse.y()});
    const double angle = std::atan2(current.Y - last.Y, current.X - last.X) * 180 / std::numbers::pi;
    // atan2 gives -180 to 180. Adding 360 and taking the remainder folds that into 0 to 360, so a
    // band pointing left passes whether rounding makes it -180 or 180.
    EXPECT_NEAR(std::fmod(angle + 360, 360), c.ExpectedDegrees, 1e-9) << c.Mouse.x();
    EXPECT_NEAR(std::hypot(current.X - last.X, current.Y - last.Y),
                std::hypot(mouse.X - last.X, mouse.Y - last.Y), 1e-9)
        << "the distance is kept";
  }
  // Without Ctrl the band is where the mouse is.
  TFlatPoint current{};
  Track(TTrackKind::tkPolyline, [&](TInputDriver& input) {
    input.Click({start.X, start.Y});
    input.Move({200, 165});
    current = C->TrackState().Current;
    input.Key(Qt::Key_Escape);
  });
  EXPECT_EQ(current, C->ScreenToFlat({200, 165}));
}

TEST_F(TrackingTest, ShiftAndTheRightButtonOpenTheTrackingMenu) {
  QMenu* menu = C->TrackMenu();
  // The checks and the timer below index into the action list, so a wrong size has to stop the
  // test here.
  ASSERT_EQ(menu->actions().size(), 19);
  EXPECT_TRUE(menu->actions()[3]->isSeparator());
  EXPECT_TRUE(menu->actions()[1]->text().startsWith(QString::fromUtf8("Закончить")));
  bool opened = false, deleteEnabled = true;
  std::vector<TFlatPoint> finishedAt;
  // The hook stays set for the later trackings too, which is why the size of finishedAt is checked
  // before they start.
  C->OnTrackedObject = [&](TCustomContainer&, const TFlatPoint& P) { finishedAt.push_back(P); };
  const std::exception_ptr error = Track(TTrackKind::tkPolyline, [&](TInputDriver& input) {
    input.Click({50, 50});
    input.Move({120, 60});
    // Everything about the open menu is sampled here, since the popup is closed again by the time
    // Track returns.
    QTimer::singleShot(0, C.get(), [&] {
      opened = QApplication::activePopupWidget() == menu;
      deleteEnabled = menu->actions()[2]->isEnabled();
      menu->actions()[1]->trigger();  // "Закончить"
      menu->close();
    });
    input.Press(Qt::RightButton, {120, 60}, Qt::ShiftModifier);
    input.Release(Qt::RightButton, {120, 60}, Qt::ShiftModifier);
  });
  EXPECT_FALSE(error);
  EXPECT_TRUE(opened);
  EXPECT_FALSE(deleteEnabled) << "one point: nothing to delete";
  // Finishing from the menu adds the point where the menu was opened.
  ASSERT_EQ(C->TrackPointCount(), 2);
  EXPECT_EQ(C->GetTrackPoint(1), C->ScreenToFlat({120, 60}));
  EXPECT_EQ(finishedAt.size(), 1u);

  // Without Shift the right button finishes a polygon, cancels a point.
  EXPECT_FALSE(Track(TTrackKind::tkPolygon, [&](TInputDriver& input) {
    input.Click({50, 50});
    input.Press(Qt::RightButton, {90, 90});
    input.Release(Qt::RightButton, {90, 90});
  }));
  // The right click ends the polygon without adding the point under it, unlike the finish item of
  // the menu.
  EXPECT_EQ(C->TrackPointCount(), 1);
  EXPECT_TRUE(Raised<EEscapeAbort>(Track(TTrackKind::tkPoint, [&](TInputDriver& input) {
    input.Press(Qt::RightButton, {90, 90});
    input.Release(Qt::RightButton, {90, 90});
  })));
}

// Panning moves the view under a running tracking. Points are held in map coordinates, so they
// travel with the picture and further clicks append as usual.
TEST_F(TrackingTest, TheMiddleButtonPansDuringATracking) {
  const TFlatPoint origin = C->ViewOrigin();
  const std::exception_ptr error = Track(TTrackKind::tkPolyline, [&](TInputDriver& input) {
    input.Click({50, 50});
    // The move and the release are queued ahead of the press so that they can run while the press
    // is being handled. The lines after Press then see a finished pan.
    input.Then([&] {
      input.Move({130, 100});
      input.Release(Qt::MiddleButton, {130, 100});
    });
    input.Press(Qt::MiddleButton, {100, 100});
    EXPECT_TRUE(C->IsTracking()) << "the drag does not end the tracking";
    input.Click({60, 60});
    input.Key(Qt::Key_Return);
  });
  EXPECT_FALSE(error);
  // Dragging the picture 30 pixels right moves the origin 30 / scale map units left; the first
  // point goes from screen x 50 to 80.
  EXPECT_NEAR(C->ViewOrigin().X, origin.X - 30 / C->ViewScale(), 1e-9);
  ASSERT_EQ(C->TrackPointCount(), 2);
  // The first point stays where it was on the map, now 30 pixels further right.
  const TPoint first = C->FlatToScreen(C->GetTrackPoint(0));
  EXPECT_EQ(first, (TPoint{80, 50}));
}

// A press on a scroll bar operates the bar, not the figure: no point is
// added, the view scrolls, and the tracking goes on after the release.
TEST_F(TrackingTest, AScrollBarPressScrollsWithTheTrackingSuspended) {
  // Two zoom steps make the map wider than the window, so that the bar shows and has room to
  // scroll right.
  C->ZoomInStep(std::nullopt, TZoomMode::zmNone, false);
  C->ZoomInStep(std::nullopt, TZoomMode::zmNone, false);
  DrainRefresher();
  QScrollBar* bar = C->horizontalScrollBar();
  ASSERT_TRUE(bar->isVisible());
  ASSERT_LT(bar->value(), bar->maximum());
  const double originX = C->ViewOrigin().X;
  // The bar's track right of its thumb, in the viewport's coordinates as the
  // grabbing viewport gets them.
  const QPoint onBar = C->viewport()->mapFromGlobal(bar->mapToGlobal(QPoint(bar->width() - 20, bar->height() / 2)));
  // The press has to land outside the viewport, or it would count as an ordinary click on the map.
  ASSERT_FALSE(C->viewport()->rect().contains(onBar));
  bool suspended = false, resumed = false;
  const std::exception_ptr error = Track(TTrackKind::tkPolyline, [&](TInputDriver& input) {
    input.Click({50, 50});
    input.Press(Qt::LeftButton, onBar);
    // IsTracking is false while the bar is held and true again after the release. Both states are
    // kept in flags because Track itself only sees the end.
    suspended = !C->IsTracking();
    input.Move(onBar);
    input.Release(Qt::LeftButton, onBar);
    resumed = C->IsTracking();
    input.Click({60, 60});
    input.Key(Qt::Key_Return);
  });
  EXPECT_FALSE(error);
  EXPECT_TRUE(suspended);
  EXPECT_TRUE(resumed);
  EXPECT_GT(C->ViewOrigin().X, originX) << "a page to the right";
  EXPECT_EQ(C->TrackPointCount(), 2) << "the press on the bar is no point";
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(TrackingTest, AFailureInsideATrackingEndsTheLoopAndReachesTheApplicationHandler) {
  TFailingTrackMode& mode = C->RegisterMode<TFailingTrackMode>(0);
  C->ActivateMode(&mode, -1, -1);
  TInputDriver input(*C);
  // Queued before the press, because the press starts the tracking in the mode's MouseDown and
  // returns only after this click has made it fail.
  input.Then([&] { input.Click({150, 100}); });  // the second point fails
  input.Press(Qt::LeftButton, {50, 50});
  input.Release(Qt::LeftButton, {50, 50});
  EXPECT_FALSE(input.WatchdogFired());
  EXPECT_FALSE(C->IsTracking());
  // The exception does not come out of Press: it ends the tracking and is recorded once in
  // Reported.
  EXPECT_EQ(Reported, std::vector<std::string>{"сбой при вводе"});
  EXPECT_EQ(C->TrackPointCount(), 1);
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

// The refusal is caught within the step. If it escaped, it would run through the outer tracking
// and end that one too, while the outer one must go on unchanged as a polyline.
TEST_F(TrackingTest, ATrackingAlreadyRunningRefusesAnotherOne) {
  bool refused = false;
  Track(TTrackKind::tkPolyline, [&](TInputDriver& input) {
    try {
      C->TrackShape(TTrackKind::tkFrame);
    } catch (const ESilentAbort&) {
      refused = true;
    }
    EXPECT_EQ(C->TrackState().Kind, TTrackKind::tkPolyline);
    input.Key(Qt::Key_Escape);
  });
  EXPECT_TRUE(refused);
}

// Pixels of the shown window that differ from the content under them.
int InvertedPixels(TCustomContainer& C, const QImage& Shown, QRect Area) {
  // The content bitmap is compared at the same pixel positions as the grab, so the view must not
  // have moved since Shown was taken.
  const QImage& content = C.GetContentBitmap();
  int inverted = 0;
  // QRect's bottom and right are the last pixels inside it, hence <=. The mask drops the alpha
  // byte: content 000000 counts as inverted when FFFFFF is shown.
  for (int y = Area.top(); y <= Area.bottom(); ++y)
    for (int x = Area.left(); x <= Area.right(); ++x)
      if ((Shown.pixel(x, y) & 0xFFFFFF) == (~content.pixel(x, y) & 0xFFFFFF)) ++inverted;
  return inverted;
}

TEST_F(TrackingTest, TheRubberBandInvertsWhatIsUnderIt) {
  // A line across the chequer board: every pixel of it inverted, on dark and
  // light cells alike; nothing drawn elsewhere.
  QImage shown;
  Track(TTrackKind::tkLine, [&](TInputDriver& input) {
    input.Press(Qt::LeftButton, {20, 150});
    input.Move({380, 150});
    // Grabbed before Escape, as the band is drawn only while the tracking runs.
    shown = C->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    input.Key(Qt::Key_Escape);
  });
  ASSERT_FALSE(shown.isNull());
  // The paint that a move makes shows the band at that move, not one behind.
  std::vector<TFlatPoint> painted;
  C->OnAfterPaint = [&](TCustomContainer& Self, QPainter&) {
    if (Self.IsTracking()) painted.push_back(Self.TrackState().Current);
  };
  Track(TTrackKind::tkLine, [&](TInputDriver& input) {
    input.Press(Qt::LeftButton, {20, 150});
    input.Move({100, 120});
    input.Move({300, 60});
    input.Key(Qt::Key_Escape);
  });
  // The hook refers to the local vector, so it is removed before the next tracking and before the
  // vector goes away.
  C->OnAfterPaint = nullptr;
  EXPECT_NE(std::find(painted.begin(), painted.end(), C->ScreenToFlat({300, 60})), painted.end());
  // x runs from 20 to 380, which is 361 pixels. The bound of 120 leaves room below the half that a
  // dotted line covers.
  const int onLine = InvertedPixels(*C, shown, QRect(20, 150, 361, 1));
  EXPECT_GT(onLine, 361 / 3) << "dotted: about half of the line";
  EXPECT_EQ(InvertedPixels(*C, shown, QRect(20, 160, 361, 20)), 0);
  // A filled polygon inverts its inside.
  Track(TTrackKind::tkPolygon, [&](TInputDriver& input) {
    input.Click({100, 100});
    input.Click({200, 100});
    input.Move({150, 200});
    shown = C->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    input.Key(Qt::Key_Escape);
  });
  // The triangle is about 61 pixels wide at the square's lowest row, x 119.5 to 180.5 at y 139, so
  // all 20 x 20 pixels lie inside.
  EXPECT_EQ(InvertedPixels(*C, shown, QRect(140, 120, 20, 20)), 400);
}

TEST_F(TrackingTest, APointSetDrawsItsMarkerAtEveryPoint) {
  // Chosen before the tracking starts, so the markers of both points have this form.
  C->Tracker().MultipointTracker = TMultipointTracker::mtTriangle2;
  QImage shown;
  Track(TTrackKind::tkPoints, [&](TInputDriver& input) {
    input.Click({100, 100});
    input.Click({200, 120});
    input.Move({300, 200});
    shown = C->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    input.Key(Qt::Key_Return);
  });
  EXPECT_EQ(C->TrackPointCount(), 2);
  // For the point {100, 100} the pixel at y 96 belongs to the marker and the one at y 94 is
  // already clear of it.
  for (QPoint at : {QPoint(100, 100), QPoint(200, 120)}) {
    EXPECT_EQ(InvertedPixels(*C, shown, QRect(at.x(), at.y() - 4, 1, 1)), 1) << "apex 4 above";
    EXPECT_EQ(InvertedPixels(*C, shown, QRect(at.x(), at.y() - 6, 1, 1)), 0);
  }
}

}  // namespace
}  // namespace orvix
