#include "viewer/image_list.h"

#include "qt_test_support.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace orvix {
namespace {

// Share of pixels that are not transparent.
double Coverage(const QImage& image) {
  int drawn = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) drawn += qAlpha(image.pixel(x, y)) > 0;
  return double(drawn) / (image.width() * image.height());
}

TEST(ImageLists, EveryImageIsItsOwnVisible16PixelPicture) {
  for (const TImageList* list : {&TImageList::Actions(), &TImageList::Layers()}) {
    std::vector<QImage> seen;
    for (int i = 0; i < list->Count(); ++i) {
      const QImage image = list->Pixmap(i).toImage();
      ASSERT_EQ(image.size(), QSize(16, 16)) << list->Resource(i).toStdString();
      EXPECT_GT(Coverage(image), 0.15) << list->Resource(i).toStdString();
      EXPECT_EQ(list->Pixmap(i, 2.0).toImage().size(), QSize(32, 32));
      for (const QImage& other : seen) EXPECT_NE(image, other) << list->Resource(i).toStdString();
      seen.push_back(image);
    }
  }
  EXPECT_EQ(TImageList::Actions().Count(), 28);
  EXPECT_EQ(TImageList::Layers().Count(), 11);
  // Disabled images are a different, greyed rendering of the same size.
  const QPixmap disabled = TImageList::Actions().Pixmap(3, 1.0, false);
  EXPECT_EQ(disabled.deviceIndependentSize(), QSizeF(16, 16));
  EXPECT_NE(disabled.toImage().convertToFormat(QImage::Format_ARGB32),
            TImageList::Actions().Pixmap(3).toImage().convertToFormat(QImage::Format_ARGB32));
  EXPECT_TRUE(TImageList::Actions().Pixmap(28).isNull());
  EXPECT_TRUE(TImageList::Layers().Icon(-1).isNull());
}

TEST(ImageLists, ContactSheet) {
  // Each image at its own size and enlarged three times, one row per list,
  // for a look by eye.
  const int cell = 60;
  const int rowHeight = 16 + 48 + 16;
  QImage sheet(28 * cell, 2 * rowHeight, QImage::Format_ARGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  int row = 0;
  for (const TImageList* list : {&TImageList::Actions(), &TImageList::Layers()}) {
    for (int i = 0; i < list->Count(); ++i) {
      const QPoint origin(i * cell + 4, row * rowHeight + 2);
      list->Draw(painter, origin.x(), origin.y(), i);
      painter.setPen(Qt::gray);
      painter.drawText(QRect(origin + QPoint(20, 0), QSize(30, 16)), Qt::AlignLeft | Qt::AlignVCenter,
                       QString::number(i));
      // The 16-pixel image enlarged pixel by pixel, to judge how crisp it is.
      painter.drawImage(QRect(origin + QPoint(0, 20), QSize(48, 48)), list->Pixmap(i).toImage());
    }
    ++row;
  }
  painter.end();
  EXPECT_TRUE(sheet.save(test::OutputPath(QStringLiteral("icon_contact_sheet.png"))));
}

}  // namespace
}  // namespace orvix
