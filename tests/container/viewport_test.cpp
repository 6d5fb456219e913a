/*
 * Checks the conversions between flat map coordinates, whose Y grows upwards, and screen pixels,
 * whose Y grows downwards, and then the axes and rotation applied to model points. The viewport
 * tests build small values by hand, with the origin at the top-left corner and the scale in pixels
 * per flat unit. The axes tests feed a transformation step from a stub, and the last test asks a
 * real container which steps and clip rectangle it currently has. The pixel limit is shared by all
 * viewports, so a test that changes it has to put it back.
 */
#include "container/viewport.h"

#include <gtest/gtest.h>

#include "container/system_axes.h"
#include "container/transformator.h"
#include "container_fixture.h"

namespace orvix {
namespace {

// X becomes (P.X - Origin.X) * Scale and Y becomes (Origin.Y - P.Y) * Scale, then each is rounded.
// For (-2.5, 3.5) that gives -2.5 and -3.5, which go to the even neighbours -2 and -4. Huge
// results have to be limited before they become integers, since 1e300 fits no integer type.
TEST(ViewportTest, FlatToScreenRoundsHalvesToEven) {
  const struct {
    TFlatPoint Origin;
    double Scale;
    TFlatPoint P;
    TPoint Expected;
  } cases[] = {
      {{0, 0}, 1, {10, 5}, {10, -5}},
      {{100, 200}, 2, {101.25, 199.25}, {2, 2}},  // 2.5 and 1.5 go to 2
      {{0, 0}, 1, {0.5, -0.5}, {0, 0}},
      {{0, 0}, 1, {-2.5, 3.5}, {-2, -4}},
      {{0, 0}, 1, {2.51, 0.49}, {3, 0}},
      {{0, 0}, 1e6, {1e6, -1e6}, {1000000000, 1000000000}},  // clamped to the limit
      {{0, 0}, 1, {-1e300, 1e300}, {-1000000000, -1000000000}},
  };
  for (const auto& c : cases) {
    // The 400 x 300 size does not clip the result, so points outside the window keep their
    // negative or large pixel positions.
    const TViewport v{c.Origin, c.Scale, 400, 300};
    EXPECT_EQ(v.FlatToScreen(c.P), c.Expected) << c.P.X << "," << c.P.Y;
  }
}

TEST(ViewportTest, PixelLimitClampsBothAxes) {
  SetPixelLimit(15000);
  const TViewport v{{0, 0}, 1, 400, 300};
  EXPECT_EQ(v.FlatToScreen({-20000, -20000}), (TPoint{-15000, 15000}));
  // Restores the limit that the rounding test expects. The same viewport now gives 20000
  // unclamped, so the limit is read at each conversion and not stored when the viewport is built.
  SetPixelLimit(1000000000);
  EXPECT_EQ(v.FlatToScreen({-20000, -20000}), (TPoint{-20000, 20000}));
}

TEST(ViewportTest, ScreenToFlatAndDerivedValues) {
  EXPECT_EQ((TViewport{{0, 0}, 1, 0, 0}.ScreenToFlat({10, 5})), (TFlatPoint{10, -5}));
  // A scale of 0 cannot be divided by. The answer is then (0, 0), not the viewport's origin (3,
  // 4).
  EXPECT_EQ((TViewport{{3, 4}, 0, 0, 0}.ScreenToFlat({10, 5})), (TFlatPoint{0, 0}));
  const TViewport v{{100, 200}, 2, 400, 300};
  EXPECT_EQ(v.ScreenToFlat({3, 5}), (TFlatPoint{101.5, 197.5}));
  // 400 x 300 pixels at scale 2 cover 200 x 150 units, so the right edge is 100 + 200 = 300 and
  // the bottom edge 200 - 150 = 50.
  EXPECT_EQ(v.ViewRect(), (TFlatRect{100, 200, 300, 50}));
  EXPECT_EQ(v.ViewCenter(), (TFlatPoint{200, 125}));
  // Rectangles come back normalised whichever corners they were given by.
  EXPECT_EQ(v.FlatRectToScreen({110, 150, 101, 199}), (TRect{2, 2, 20, 100}));
  EXPECT_EQ(v.ScreenRectToFlat({20, 100, 2, 2}), (TFlatRect{101, 199, 110, 150}));
  EXPECT_DOUBLE_EQ(v.ScreenToFlatLength(10), 5);
  EXPECT_DOUBLE_EQ(v.FlatToScreenLength(10), 20);
  // Areas go by the square of the scale: 100 / 4 = 25 here and 100 * 4 = 400 the other way, where
  // lengths use the factor 2.
  EXPECT_DOUBLE_EQ(v.ScreenToFlatArea(100), 25);
  EXPECT_DOUBLE_EQ(v.FlatToScreenArea(100), 400);
}

// Axes source with a fixed setting, standing in for a container.
struct TFixedAxes : TAxesSource {
  // Tests change these fields after a step has been built on them. The step sees the new values
  // because it asks its source again at each call.
  TSystemAxes Axes = TSystemAxes::saXright_Yup;
  double Rotation = 0;
  TSystemAxes GetSystemAxes() const override { return Axes; }
  double GetSystemAxesRotation() const override { return Rotation; }
  double RotationCos() const override { return std::cos(Rotation); }
  double RotationSin() const override { return std::sin(Rotation); }
};

TEST(SystemAxesTest, EveryAxesValueMapsAndMapsBack) {
  const TFlatPoint model{1, 2};
  // Indexed by the enumeration's value: adding 1 negates the second result, adding 2 negates the
  // first, and adding 4 swaps X and Y beforehand. Value 5 thus turns (1, 2) into (2, -1).
  const TFlatPoint expected[] = {{1, 2}, {1, -2}, {-1, 2}, {-1, -2},
                                 {2, 1}, {2, -1}, {-2, 1}, {-2, -1}};
  for (int a = 0; a < 8; ++a) {
    const auto axes = static_cast<TSystemAxes>(a);
    EXPECT_EQ(AxesForward(axes, model), expected[a]) << a;
    EXPECT_EQ(AxesInverse(axes, AxesForward(axes, model)), model) << a;
  }
  // A value outside the eight leaves the point unchanged.
  EXPECT_EQ(AxesForward(static_cast<TSystemAxes>(9), model), model);
}

TEST(SystemAxesTest, StepRotatesCounterClockwiseAndBack) {
  TFixedAxes axes;
  axes.Axes = TSystemAxes::saXdown_Yright;
  axes.Rotation = std::acos(-1) / 2;
  const TSystemAxesTransformationStep step(axes);
  const TFlatPoint in[] = {{1, 2}, {0, 0}};
  TFlatPoint out[2], back[2];
  step.Forward(in, out);
  // (1, 2) -> axes (2, -1) -> a quarter turn (1, 2).
  EXPECT_NEAR(out[0].X, 1, 1e-12);
  EXPECT_NEAR(out[0].Y, 2, 1e-12);
  // The inverse has to undo the turn before the axes: (1, 2) turns back to (2, -1), which the axes
  // map back to (1, 2).
  step.Inverse(out, back);
  EXPECT_NEAR(back[0].X, 1, 1e-12);
  EXPECT_NEAR(back[0].Y, 2, 1e-12);
  // Mirroring Y turns directions the other way.
  axes.Axes = TSystemAxes::saXright_Ydown;
  axes.Rotation = 0;
  EXPECT_NEAR(step.ForwardAngle({0, 0}, 0.3), 0.3, 1e-12);
  // X points up under these axes, so a direction of 0 becomes a quarter turn.
  axes.Axes = TSystemAxes::saXup_Yright;
  EXPECT_NEAR(step.ForwardAngle({5, 5}, 0), std::acos(-1) / 2, 1e-12);
}

class TransformatorTest : public testing::ContainerTest {};

TEST_F(TransformatorTest, DescribesTheContainersView) {
  try {
    TContainerTransformator t(nullptr);
    // Reached only if the constructor accepts the null container.
    FAIL();
  } catch (const ETransformatorError& e) {
    EXPECT_STREQ(e.what(), "Неверные параметры при создании TContainerTransformator");
  }
  MakeContainer(200, 100);
  const TContainerTransformator& t = C->Transformator();
  std::vector<const TTransformationStep*> steps;
  t.GetSteps(steps);
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(t.GetClipRect(), (TRect{0, 0, 200, 100}));
  C->InvalidateContent({5, 6, 7, 8}, false, false);
  EXPECT_EQ(t.GetClipRect(), (TRect{5, 6, 7, 8}));
  int changes = 0;
  C->OnScaleChange = [&](TCustomContainer&) { ++changes; };
  C->SetSystemAxes(TSystemAxes::saXleft_Yup);
  // Setting the same axes again must not notify, so one change is counted for the two calls.
  C->SetSystemAxes(TSystemAxes::saXleft_Yup);
  EXPECT_EQ(changes, 1);
  // The bitmap is larger than the 200 x 100 window: its sides here are the next multiples of 64.
  EXPECT_EQ(C->DirtyRect(), (TRect{0, 0, 256, 128}));  // all of it is redrawn
  t.GetSteps(steps);
  ASSERT_EQ(steps.size(), 1u);
  TFlatPoint out;
  const TFlatPoint in{3, 4};
  steps[0]->Forward({&in, 1}, {&out, 1});
  EXPECT_EQ(out, (TFlatPoint{-3, 4}));
  EXPECT_NEAR(t.TransformAngle({1, 1}, 0), std::acos(-1), 1e-12);
  C->SetSystemAxesRotation(0.5);
  C->SetSystemAxesRotation(0.5);
  EXPECT_EQ(changes, 2);
  EXPECT_DOUBLE_EQ(C->RotationCos(), std::cos(0.5));
  EXPECT_DOUBLE_EQ(C->RotationSin(), std::sin(0.5));
  C->SetSystemAxes(TSystemAxes::saXright_Yup);
  // The vector still holds the step from the earlier call. A size of 1 afterwards shows that
  // GetSteps replaces the contents and does not append.
  t.GetSteps(steps);
  EXPECT_EQ(steps.size(), 1u);  // the rotation alone needs the step
}

}  // namespace
}  // namespace orvix
