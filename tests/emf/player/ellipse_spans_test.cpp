// The pixel shapes of tiny ellipses, where a smooth approximation loses or
// gains whole pixels.

#include "emf/player/ellipse_spans.h"

#include <gtest/gtest.h>

#include <numeric>

namespace orvix::emf {
namespace {

// Each span is a half-open pixel range, so second - first is its width and an empty span adds
// nothing.
int Covered(const std::vector<std::pair<int, int>>& spans) {
  return std::accumulate(spans.begin(), spans.end(), 0, [](int n, const auto& s) { return n + s.second - s.first; });
}

// The widths are pinned row by row because a right total could hide a wrong outline. Size 5 gives
// 3 + 5 + 5 + 5 + 3 = 21, the 25 pixels of the box less one at each corner.
TEST(EllipseSpansTest, TinyCirclesCoverTheirBoxLessTheCorners) {
  struct Case {
    int size;
    int pixels;
    std::vector<int> rowWidths;
  };
  const Case cases[] = {
      {1, 1, {1}},
      {2, 4, {2, 2}},
      {3, 5, {1, 3, 1}},
      {4, 12, {2, 4, 4, 2}},
      {5, 21, {3, 5, 5, 5, 3}},
      {6, 24, {2, 4, 6, 6, 4, 2}},
      {8, 52, {4, 6, 8, 8, 8, 8, 6, 4}},
      {9, 61, {3, 7, 7, 9, 9, 9, 7, 7, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const auto spans = EllipseSpans(c.size, c.size);
    EXPECT_EQ(Covered(spans), c.pixels);
    // Stops here on a wrong row count, since the loop indexes rowWidths by span.
    ASSERT_EQ(spans.size(), c.rowWidths.size());
    for (std::size_t row = 0; row < spans.size(); ++row) {
      EXPECT_EQ(spans[row].second - spans[row].first, c.rowWidths[row]) << "row " << row;
      // Equal margins on both sides make the two ends add up to the size: a row of 3 in a box of 5
      // runs from 1 to 4.
      EXPECT_EQ(spans[row].first + spans[row].second, c.size) << "row " << row << " centred";
    }
  }
}

TEST(EllipseSpansTest, FlatEllipsesAndEmptyBoxes) {
  EXPECT_TRUE(EllipseSpans(0, 5).empty());
  EXPECT_TRUE(EllipseSpans(5, -1).empty());
  const auto line = EllipseSpans(7, 1);  // one row: the whole width
  ASSERT_EQ(line.size(), 1u);
  EXPECT_EQ(line[0], std::make_pair(0, 7));
  const auto wide = EllipseSpans(10, 4);
  EXPECT_EQ(wide[1], std::make_pair(0, 10));
  EXPECT_GT(wide[0].first, 0);
}

}  // namespace
}  // namespace orvix::emf
