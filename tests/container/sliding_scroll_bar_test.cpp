// The container's scroll bars draw a moved thumb from kept pieces: pixel for
// pixel what the style draws, along the bar, at its ends and across changes
// of range.

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <gtest/gtest.h>

#include <memory>

#include "container/sliding_scroll_bar.h"

namespace orvix {
namespace {

struct TProbe : TSlidingScrollBar {
  using TSlidingScrollBar::TSlidingScrollBar;
  using QScrollBar::initStyleOption;
};

const QRgb kBehind = 0xff336699;

// The bar as the style draws it in full.
QImage StyleDrawn(TProbe& Bar) {
  QImage image(Bar.size(), QImage::Format_RGB32);
  image.fill(kBehind);
  QStyleOptionSlider option;
  Bar.initStyleOption(&option);
  option.subControls = QStyle::SC_All;
  QPainter p(&image);
  Bar.style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &p, &Bar);
  return image;
}

// The bar as its paint event draws it; false when it left it to the style.
bool Painted(TProbe& Bar, QImage& Image) {
  Image = QImage(Bar.size(), QImage::Format_RGB32);
  Image.fill(kBehind);
  QPainter p(&Image);
  return Bar.PaintMoved(p);
}

TEST(SlidingScrollBarTest, AMovedThumbLooksAsTheStyleDrawsIt) {
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
  ASSERT_TRUE(fusion);
  struct TStep {
    int Maximum, Page, Value;
  };
  // Thumb positions along the bar, at and near both ends, one pixel apart,
  // and a range that comes and goes as a pan crosses the map's edge.
  const TStep steps[] = {{3200, 12800, 1600}, {3200, 12800, 1979}, {3200, 12800, 1600}, {3200, 12800, 1601},
                         {3200, 12800, 0},    {3200, 12800, 3200}, {3200, 12800, 3},    {3200, 12800, 3197},
                         {0, 16000, 0},       {274, 15726, 274},   {0, 16000, 0},       {274, 15726, 137},
                         {3200, 12800, 2222}, {3200, 12800, 700}};
  for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
    SCOPED_TRACE(orientation == Qt::Horizontal ? "horizontal" : "vertical");
    TProbe bar(orientation);
    bar.setStyle(fusion.get());
    bar.resize(orientation == Qt::Horizontal ? QSize(1000, 14) : QSize(14, 700));
    int kept = 0;
    for (const TStep& s : steps) {
      SCOPED_TRACE(s.Value);
      bar.setRange(0, s.Maximum);
      bar.setPageStep(s.Page);
      bar.setValue(s.Value);
      QImage painted;
      kept += Painted(bar, painted);
      EXPECT_TRUE(painted == StyleDrawn(bar));
    }
    EXPECT_EQ(kept, int(std::size(steps)));
  }
}

TEST(SlidingScrollBarTest, OtherStylesAndHeldThumbsAreLeftToTheStyle) {
  const std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("windows")));
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
  TProbe bar(Qt::Vertical);
  bar.resize(14, 500);
  bar.setRange(0, 100);
  QImage painted;
  if (windows) {
    bar.setStyle(windows.get());
    EXPECT_FALSE(Painted(bar, painted));
  }
  bar.setStyle(fusion.get());
  EXPECT_TRUE(Painted(bar, painted));
  bar.setSliderDown(true);
  EXPECT_FALSE(Painted(bar, painted));
}

}  // namespace
}  // namespace orvix
