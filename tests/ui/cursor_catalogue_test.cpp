/*
 * Checks the cursor catalogue from both ends: names and resource keys lead to numbers, and numbers
 * lead through ScreenCursor to a QCursor whose shape, hot spot or pixels are inspected. The
 * fixture initialises the catalogue before each test, so within one process that happens
 * repeatedly. The catalogue outlives a single test, which is why the size of the name index is
 * captured only once.
 */
#include "ui/cursor_catalogue.h"

#include <algorithm>

#include <QBitmap>
#include <QImage>
#include <gtest/gtest.h>

namespace orvix {
namespace {

class CursorCatalogueTest : public ::testing::Test {
protected:
  void SetUp() override { InitCursorCatalogue(); }
};

// Returns the first match in index order. 9999 is none of the numbers expected below, so an absent
// name fails its comparison; 0 would pass for CursorDefault.
TCursor NumberOf(const std::string& name) {
  for (const auto& [n, number] : CursorNames())
    if (n == name) return number;
  return 9999;
}

TEST_F(CursorCatalogueTest, NameIndexHoldsStandardAndOwnCursors) {
  // Captured before other tests may append names of their own.
  static const size_t count = CursorNames().size();
  EXPECT_EQ(count, 172u);
  EXPECT_EQ(NumberOf("CursorSize"), -22);
  EXPECT_EQ(NumberOf("CursorSizeAll"), -22);
  EXPECT_EQ(NumberOf("CursorDefault"), 0);
  EXPECT_EQ(NumberOf("CursorHandPoint"), -21);
  EXPECT_EQ(NumberOf("CursorPan"), 100);
  EXPECT_EQ(NumberOf("CursorMeasurePicket"), 150);
  EXPECT_EQ(NumberOf("CursorNumber1"), 291);
  EXPECT_EQ(NumberOf("CursorText"), 167);
  EXPECT_EQ(CursorNames().front().first, "CursorDefault");
  // 23 names come before CursorPan, and the remaining 172 - 23 = 149 entries equal the number of
  // own cursors expected below.
  EXPECT_EQ(CursorNames()[23].first, "CursorPan");
}

// Each word between underscores keeps only its first capital, so XYZ becomes Xyz.
TEST_F(CursorCatalogueTest, NamesFromKeys) {
  const std::pair<const char*, const char*> cases[] = {
      {"PAN", "CursorPan"},
      {"ZOOM_IN", "CursorZoomIn"},
      {"MEASURE_DISTANCE", "CursorMeasureDistance"},
      {"NUMBER1", "CursorNumber1"},
      {"RESIZE_DIAGONAL_RIGHT_UP", "CursorResizeDiagonalRightUp"},
      {"ADD_POINT_XYZ", "CursorAddPointXyz"},
  };
  for (const auto& [key, name] : cases) EXPECT_EQ(CursorNameFromKey(key), name) << key;
}

TEST_F(CursorCatalogueTest, OwnCursorsAreDistinctTwoColourImagesWithTheirHotSpots) {
  const auto& own = OwnCursors();
  ASSERT_EQ(own.size(), 149u);
  std::vector<QImage> seen;
  for (const TOwnCursor& c : own) {
    const QCursor cursor = ScreenCursor(c.Number);
    ASSERT_EQ(cursor.shape(), Qt::BitmapCursor) << c.Key;
    EXPECT_EQ(cursor.hotSpot(), QPoint(c.HotX, c.HotY)) << c.Key;
    const QImage image = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(32, 32)) << c.Key;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        // A fully transparent pixel may hold any colour; all others must be opaque black or white,
        // because qRgb sets alpha to 255.
        const QRgb p = image.pixel(x, y);
        const bool ok = qAlpha(p) == 0 || p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255);
        ASSERT_TRUE(ok) << c.Key << " at " << x << "," << y;
      }
    EXPECT_GT(qAlpha(image.pixel(c.HotX, c.HotY)), 0) << c.Key << ": the hot spot is off the drawing";
    // The image joins the list only after this check, or it would match itself.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), image), 0) << c.Key << " looks like another";
    seen.push_back(image);
  }
}

// The test above compares hot spots with the catalogue's own table; these literals also catch a
// wrong entry in that table.
TEST_F(CursorCatalogueTest, HotSpotsOfTheViewersCursors) {
  const struct {
    TCursor Number;
    QPoint HotSpot;
  } cases[] = {{crPan, {15, 15}},          {crPanning, {15, 15}},      {crZoomIn, {13, 11}},
               {crZoomOut, {13, 11}},      {crFormat, {0, 0}},         {crFormatMulti, {0, 0}},
               {crMeasureDistance, {0, 0}}, {crMeasureSquare, {0, 0}}, {crHint, {0, 0}}};
  for (const auto& c : cases) {
    EXPECT_EQ(ScreenCursor(c.Number).hotSpot(), c.HotSpot) << c.Number;
  }
}

// Numbers without a cursor of their own, such as 300, give the arrow instead of an error.
TEST_F(CursorCatalogueTest, ScreenTableByNumber) {
  const struct {
    TCursor Number;
    Qt::CursorShape Shape;
  } cases[] = {{0, Qt::ArrowCursor},        {-1, Qt::BlankCursor},       {-2, Qt::ArrowCursor},
               {-3, Qt::CrossCursor},       {-4, Qt::IBeamCursor},       {-7, Qt::SizeVerCursor},
               {-9, Qt::SizeHorCursor},     {-11, Qt::WaitCursor},       {-21, Qt::PointingHandCursor},
               {-22, Qt::SizeAllCursor},    {138, Qt::ArrowCursor},      {-23, Qt::ArrowCursor},
               {300, Qt::ArrowCursor}};
  for (const auto& c : cases) EXPECT_EQ(ScreenCursor(c.Number).shape(), c.Shape) << c.Number;
  EXPECT_EQ(ScreenCursor(102).pixmap().toImage(), ScreenCursor(crZoomIn).pixmap().toImage());
  EXPECT_NE(ScreenCursor(102).pixmap().toImage(), ScreenCursor(103).pixmap().toImage());
}

TEST_F(CursorCatalogueTest, MissingResourceNamesItAndKeepsTheOthers) {
  try {
    LoadNamedCursor(290, "NOT_DRAWN");
    FAIL() << "no exception";
  } catch (const ECursorResourceMissing& e) {
    EXPECT_STREQ(e.what(), "Курсор \"CURSOR_NOT_DRAWN\" в ресурсе отсутствует.");
  }
  // After the failed load its number shows the arrow, while cursors loaded earlier stay usable.
  EXPECT_EQ(ScreenCursor(290).shape(), Qt::ArrowCursor);
  EXPECT_EQ(ScreenCursor(crPan).shape(), Qt::BitmapCursor);
}

}  // namespace
}  // namespace orvix
