// The playback's small parts on their own: saved DC states, the path
// bracket, the clip over the caller's and the fonts kept between records.

#include "emf/player/clip_state.h"
#include "emf/player/dc_state.h"
#include "emf/player/font_cache.h"
#include "emf/player/path_builder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <optional>
#include <thread>

namespace orvix::emf {
namespace {

TEST(SavedStatesTest, RestoreFindsTheLevelCountedFromEitherEndAndDropsTheLaterOnes) {
  struct Case {
    std::int32_t which;
    std::optional<std::uint32_t> restored;  // TextAlign of the state restored; none: refused
    std::int32_t depth;                     // states still saved after it
  };
  // Saved with TextAlign 1, 2, 3 from the first to the last.
  const Case cases[] = {
      {-1, 3, 2}, {-3, 1, 0}, {1, 1, 0}, {3, 3, 2}, {2, 2, 1},
      {0, std::nullopt, 3}, {-4, std::nullopt, 3}, {4, std::nullopt, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.which);
    TSavedStates saved;
    TDcState dc;
    for (std::uint32_t align : {1u, 2u, 3u}) {
      dc.TextAlign = align;
      saved.Save(dc);
    }
    dc.TextAlign = 99;
    EXPECT_EQ(saved.Restore(c.which, dc), c.restored.has_value());
    EXPECT_EQ(dc.TextAlign, c.restored.value_or(99));
    TDcState probe;
    if (c.depth > 0) {
      TSavedStates copy = saved;
      EXPECT_TRUE(copy.Restore(-c.depth, probe));
    }
    EXPECT_FALSE(saved.Restore(-c.depth - 1, probe));
  }
}

TEST(SavedStatesTest, NestingIsBoundedAgainstHostilePictures) {
  TSavedStates saved;
  TDcState dc;
  for (int i = 0; i < 100000; ++i) saved.Save(dc);
  EXPECT_TRUE(saved.Restore(-4096, dc));
  EXPECT_FALSE(saved.Restore(-1, dc));
}

// Subpaths of a path as their element counts.
std::vector<int> Figures(const QPainterPath& path) {
  std::vector<int> figures;
  for (int i = 0; i < path.elementCount(); ++i) {
    if (path.elementAt(i).isMoveTo() || figures.empty()) figures.push_back(0);
    ++figures.back();
  }
  return figures;
}

QPainterPath Line(QPointF a, QPointF b) {
  QPainterPath path(a);
  path.lineTo(b);
  return path;
}

TEST(PathBuilderTest, ShapesJoinTheOpenFigureOnlyWhenTheyContinueIt) {
  struct Case {
    const char* name;
    bool firstClosed;
    bool continueFigure;
    std::vector<int> figures;
  };
  const Case cases[] = {
      {"continued", false, true, {4}},  // the second line's move becomes a line
      {"not continued", false, false, {2, 2}},
      {"after a closed shape", true, true, {2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPathBuilder path;
    path.Begin();
    EXPECT_TRUE(path.Recording());
    path.Add(Line({0, 0}, {10, 0}), false, c.firstClosed);
    path.Add(Line({10, 5}, {20, 5}), c.continueFigure, false);
    path.End();
    EXPECT_FALSE(path.Recording());
    const QPainterPath taken = path.Take();
    EXPECT_EQ(Figures(taken), c.figures);
    EXPECT_TRUE(path.Take().isEmpty()) << "the path is used up";
  }
}

TEST(PathBuilderTest, LinesStartAFigureAtThePositionUnlessOneIsOpen) {
  TPathBuilder path;
  path.Begin();
  path.LineTo({1, 1}, {5, 1});
  path.LineTo({5, 1}, {5, 5});  // goes on from the open figure
  path.CloseFigure();
  path.LineTo({7, 7}, {9, 9});  // after CLOSEFIGURE: a new figure at the position
  path.MoveTo({20, 20});
  path.Add(Line({30, 30}, {40, 40}), true, true);  // joins the figure MOVETOEX began
  const QPainterPath taken = path.Take();
  EXPECT_EQ(Figures(taken), (std::vector<int>{4, 2, 3}));
  EXPECT_EQ(QPointF(taken.elementAt(0)), QPointF(1, 1));
  EXPECT_EQ(QPointF(taken.elementAt(4)), QPointF(7, 7));
  EXPECT_EQ(QPointF(taken.elementAt(6)), QPointF(20, 20));
}

TEST(ClipStateTest, RegionsCombineAsGdiCombinesThemAndStayInsideTheCallersClip) {
  const QRect caller(0, 0, 50, 100), a(20, 0, 60, 60), b(40, 40, 60, 60);
  struct Case {
    std::uint32_t mode;
    QRegion expected;     // on top of `a`
    QRegion fromNothing;  // with no clip before
    bool clippedFromNothing;
  };
  const QRegion everything(QRect(-(1 << 29), -(1 << 29), 1 << 30, 1 << 30));
  const Case cases[] = {
      {gdi::RgnAnd, QRegion(a).intersected(b), QRegion(b), true},
      {gdi::RgnOr, QRegion(a).united(b), QRegion(), false},  // no clip is everything already
      {gdi::RgnXor, QRegion(a).xored(b), everything.xored(b), true},
      {gdi::RgnDiff, QRegion(a).subtracted(b), everything.subtracted(b), true},
      {gdi::RgnCopy, QRegion(b), QRegion(b), true},
      {99, QRegion(a), QRegion(), false},  // an unknown mode changes nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setClipRect(caller);
    TClipState clip(painter, QRectF(image.rect()));
    clip.Attach(painter);

    TDcState dc;
    clip.Combine(dc, QRegion(b), c.mode);
    EXPECT_EQ(dc.HasClip, c.clippedFromNothing);
    if (dc.HasClip) {
      EXPECT_EQ(dc.Clip, c.fromNothing);
    }

    dc.HasClip = true;
    dc.Clip = QRegion(a);
    clip.Combine(dc, QRegion(b), c.mode);
    EXPECT_EQ(dc.Clip, c.expected);
    clip.Apply(dc);
    EXPECT_EQ(painter.clipRegion(), c.expected.intersected(caller));
  }
}

// A play drawn in slices may go on in another thread than the one it began
// in; the glyph engine behind a raw font belongs to the thread that made it,
// and that thread may be drawing another play with it meanwhile.
TEST(FontCacheTest, FontsMadeInAnotherThreadAreMadeAgainInTheCallingOne) {
  TEmfFont logical;
  logical.Height = -20;
  logical.FaceName = u"DejaVu Sans";
  TFontCache cache(false);
  std::thread([&] { cache.Use(logical, 1, 1); }).join();
  cache.Use(logical, 1, 1);
  ASSERT_TRUE(cache.Raw().isValid());
  EXPECT_TRUE(cache.Raw() == QRawFont::fromFont(cache.Font())) << "the raw font of the thread that made it";
  const QRawFont here = cache.Raw();
  cache.Use(logical, 1, 1);
  EXPECT_TRUE(cache.Raw() == here) << "made once per thread only";
}

}  // namespace
}  // namespace orvix::emf
