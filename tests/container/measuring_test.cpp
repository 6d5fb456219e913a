/*
 * Checks the measuring arithmetic with tables of points, then the two measuring modes under
 * synthetic mouse and key input. MeasureDistance and MeasureSquare take the points fixed so far
 * and the pointer, which counts as one more point. In the mode tests the fixture's handlers turn
 * each event into a TReport, and LeftPress runs the gestures inside the tracking that its press
 * starts. The view has scale 1, so distances in pixels are also flat lengths.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "container/measure_values.h"
#include "container/mode_measure_distance.h"
#include "container/mode_measure_square.h"
#include "container_fixture.h"
#include "input_driver.h"

namespace orvix {
namespace {

using std::numbers::pi;
using testing::ContainerTest;
using testing::DrainRefresher;
using testing::TInputDriver;

// Azimuth runs counter-clockwise from north: north is 0, west pi/2, south pi and east 3pi/2. With
// two or more points Angle is the turn from the previous segment, positive to the left. In the
// first row the path goes 3 east and then 4 north, so Length is 3 + 4 = 7 and the turn is pi/2.
TEST(MeasureValuesTest, DistanceAndTheSegmentToThePointer) {
  const struct {
    const char* Name;
    std::vector<TFlatPoint> Tracked;
    TFlatPoint Mouse;
    double Length, LastLength, DeltaX, DeltaY, Azimuth, Angle;
  } cases[] = {
      {"a left quarter turn", {{0, 0}, {3, 0}}, {3, 4}, 7, 4, 0, 4, 0, pi / 2},
      {"a right quarter turn", {{0, 0}, {3, 0}}, {3, -4}, 7, 4, 0, -4, pi, -pi / 2},
      {"straight on", {{0, 0}, {3, 0}}, {5, 0}, 5, 2, 2, 0, 3 * pi / 2, 0},
      {"turning back", {{0, 0}, {3, 0}}, {1, 0}, 5, 2, -2, 0, pi / 2, pi},
      // On the last point: no direction, so the angle is a quarter turn less
      // the previous segment's direction.
      {"on the last point", {{0, 0}, {3, 3}}, {3, 3}, std::sqrt(18.0), 0, 0, 0, 0, pi / 4},
      // One point: the angle is the azimuth itself, in [0, 2pi).
      {"one point, east", {{0, 0}}, {2, 0}, 2, 2, 2, 0, 3 * pi / 2, 3 * pi / 2},
      {"one point, west", {{1, 1}}, {-2, 1}, 3, 3, -3, 0, pi / 2, pi / 2},
      {"one point, not moved", {{1, 1}}, {1, 1}, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const TDistanceMeasure m = MeasureDistance(c.Tracked, c.Mouse);
    EXPECT_NEAR(m.Length, c.Length, 1e-12) << c.Name;
    EXPECT_NEAR(m.Last.LastLength, c.LastLength, 1e-12) << c.Name;
    EXPECT_NEAR(m.Last.DeltaX, c.DeltaX, 1e-12) << c.Name;
    EXPECT_NEAR(m.Last.DeltaY, c.DeltaY, 1e-12) << c.Name;
    EXPECT_NEAR(m.Last.Azimuth, c.Azimuth, 1e-12) << c.Name;
    EXPECT_NEAR(m.Last.Angle, c.Angle, 1e-12) << c.Name;
  }
}

// The area is positive in either drawing direction, and the perimeter includes the edge from the
// pointer back to the first point. The first triangle gives 4 * 3 / 2 = 6 and 4 + 3 + 5 = 12.
// LastLength is the segment to the pointer, not the closing edge.
TEST(MeasureValuesTest, AreaWithTheClosingEdge) {
  const struct {
    const char* Name;
    std::vector<TFlatPoint> Tracked;
    TFlatPoint Mouse;
    double Square, Perimeter, LastLength;
  } cases[] = {
      {"right triangle", {{0, 0}, {4, 0}}, {4, 3}, 6, 12, 3},
      {"the same drawn clockwise", {{0, 0}, {0, 3}}, {4, 0}, 6, 12, 5},
      {"one point: a ring of two", {{0, 0}}, {3, 4}, 0, 10, 5},
      {"square counter-clockwise", {{0, 0}, {2, 0}, {2, 2}}, {0, 2}, 4, 8, 2},
      {"square clockwise", {{0, 0}, {0, 2}, {2, 2}}, {2, 0}, 4, 8, 2},
  };
  for (const auto& c : cases) {
    const TSquareMeasure m = MeasureSquare(c.Tracked, c.Mouse);
    EXPECT_NEAR(m.Square, c.Square, 1e-12) << c.Name;
    EXPECT_NEAR(m.Perimeter, c.Perimeter, 1e-12) << c.Name;
    EXPECT_NEAR(m.Last.LastLength, c.LastLength, 1e-12) << c.Name;
  }
}

// One report of either event.
struct TReport {
  // First is the length or the area; Second is the perimeter, and stays 0 for a distance.
  double First, Second, LastLength;
};

class MeasuringModeTest : public ContainerTest {
protected:
  void SetUp() override {
    ContainerTest::SetUp();
    MakeContainer(400, 300);
    C->SetView({0, 300}, TZoomMode::zmNone, 1);
    DrainRefresher();
    C->OnMeasureDistance = [this](TCustomContainer&, double Length, double Last, double, double,
                                  double, double) { Reports.push_back({Length, 0, Last}); };
    C->OnMeasureSquare = [this](TCustomContainer&, double Square, double Perimeter, double Last,
                                double, double, double, double) {
      Reports.push_back({Square, Perimeter, Last});
    };
  }
  // A left press at From and Steps inside the tracking it starts.
  void LeftPress(QPoint From, const std::function<void(TInputDriver&)>& Steps) {
    TInputDriver input(*C);
    // The lambda may hold locals by reference because it runs before Press returns, while they are
    // still alive.
    input.Then([&] { Steps(input); });
    input.Press(Qt::LeftButton, From);
    EXPECT_FALSE(input.WatchdogFired());
    EXPECT_FALSE(C->IsTracking());
  }
  std::vector<TReport> Reports;
};

TEST_F(MeasuringModeTest, EveryMoveReportsTheFigureSoFarPlusTheSegmentToThePointer) {
  C->SetMode(&ModeClassOf<TContainerModeMeasureDistance>(), 0, -1, -1);
  std::vector<TReport> afterPress;
  LeftPress({100, 200}, [&](TInputDriver& input) {
    // Copied as the first step of the tracking, to show that the press alone reports nothing.
    afterPress = Reports;
    // Ends the starting press but not the tracking, which goes on with no button held.
    input.Release(Qt::LeftButton, {100, 200});
    input.Move({130, 160});  // 30 right, 40 up
    input.Click({130, 160});
    input.Move({130, 100});
    input.DoubleClick(Qt::LeftButton, {130, 100});
  });
  EXPECT_TRUE(afterPress.empty());
  ASSERT_GE(Reports.size(), 2u);
  // Sides of 30 and 40 give 50, and with one point fixed the total and the last segment are equal.
  EXPECT_DOUBLE_EQ(Reports[0].First, 50);
  EXPECT_DOUBLE_EQ(Reports[0].LastLength, 50);
  const TReport& last = Reports.back();
  // The first segment of 50 plus 60 from Y 160 to Y 100.
  EXPECT_DOUBLE_EQ(last.First, 110);
  EXPECT_DOUBLE_EQ(last.LastLength, 60);
}

TEST_F(MeasuringModeTest, AreaModeMeasuresTheRingThroughThePointer) {
  C->SetMode(&ModeClassOf<TContainerModeMeasureSquare>(), 0, -1, -1);
  LeftPress({100, 200}, [&](TInputDriver& input) {
    input.Release(Qt::LeftButton, {100, 200});
    input.Move({140, 200});
    input.Click({140, 200});
    input.Move({140, 170});
    input.Key(Qt::Key_Return);
  });
  ASSERT_FALSE(Reports.empty());
  // Two corners are clicked and the pointer is the third: 40 * 30 / 2 = 600, and 40 + 30 + 50 =
  // 120 with the closing edge.
  EXPECT_DOUBLE_EQ(Reports.back().First, 600);
  EXPECT_DOUBLE_EQ(Reports.back().Second, 120);
  EXPECT_DOUBLE_EQ(Reports.back().LastLength, 30);
}

TEST_F(MeasuringModeTest, CancelAndTooFewPointsEndSilentlyAndOtherButtonsAreLeftAlone) {
  const struct {
    const TModeClass* Mode;
    int FinishKey;
  } cases[] = {
      {&ModeClassOf<TContainerModeMeasureDistance>(), Qt::Key_Escape},
      {&ModeClassOf<TContainerModeMeasureDistance>(), Qt::Key_Return},  // one point
      {&ModeClassOf<TContainerModeMeasureSquare>(), Qt::Key_Return},    // two points
  };
  for (const auto& c : cases) {
    C->SetMode(c.Mode, 0, -1, -1);
    // Emptied for each case, so the check below counts only the abort of this one.
    Reported.clear();
    LeftPress({100, 200}, [&](TInputDriver& input) {
      input.Release(Qt::LeftButton, {100, 200});
      // The area mode gets a second point and still has too few to finish.
      if (c.Mode == &ModeClassOf<TContainerModeMeasureSquare>()) input.Click({150, 200});
      input.Key(c.FinishKey);
    });
    // One silent abort (no message) reaches the application's handler.
    EXPECT_EQ(Reported, std::vector<std::string>{""}) << c.FinishKey;
  }
  bool handled = false;
  // Called on the mode directly, because a right press sent through the container could start a
  // drag and wait in its loop.
  C->ActiveMode()->MouseDown(TMouseButton::mbRight, 0, 10, 10, handled);
  EXPECT_FALSE(handled);
  EXPECT_FALSE(C->IsTracking());
}

TEST_F(MeasuringModeTest, DestroyingTheModesClearsTheStatusMessage) {
  std::vector<QString> messages;
  C->OnStatusMessage = [&](TCustomContainer&, const QString& Text) { messages.push_back(Text); };
  C->RegisterMode<TContainerModeMeasureDistance>();
  C->RegisterMode<TContainerModeMeasureSquare>();
  // The container takes its modes with it. It is destroyed here, while messages is still in scope,
  // because the handler writes to that local.
  C.reset();
  EXPECT_EQ(messages, (std::vector<QString>{QString(), QString()}));
}

}  // namespace
}  // namespace orvix
