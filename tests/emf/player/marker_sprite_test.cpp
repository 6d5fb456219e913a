// Small ellipses laid down from ready sprites against drawn row by row: an
// image format the sprites are not used on draws the rows, and both must
// come out the same to the pixel.

#include "emf/emf_picture.h"
#include "emf/player/emf_player.h"
#include "emf/writer/emf_writer.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace orvix::emf {
namespace {

const QSize kImage(420, 420);

// Every box size up to 33 x 33 pixels, in rows, under four styles: outline
// and fill, fill only, outline only, and a hatched fill.
std::vector<std::uint8_t> Markers() {
  TEmfPictureSetup setup;
  setup.LogicalWidth = kImage.width(), setup.LogicalHeight = kImage.height();
  setup.WidthPx = kImage.width(), setup.HeightPx = kImage.height();
  TEmfWriter w(setup);
  const std::uint32_t pen = w.CreatePen(TEmfPenStyle::Solid, 1, {200, 0, 0});
  const std::uint32_t brush = w.CreateSolidBrush({0, 90, 200});
  const std::uint32_t hatch = w.CreateHatchBrush(TEmfHatch::DiagonalCross, {0, 120, 0});
  const std::pair<std::uint32_t, std::uint32_t> styles[] = {
      {pen, brush}, {stock::kNullPen, brush}, {pen, stock::kNullBrush}, {pen, hatch}};
  std::int32_t top = 1;
  for (const auto& [p, b] : styles) {
    w.SelectObject(p);
    w.SelectObject(b);
    std::int32_t left = 1;
    for (std::int32_t size = 1; size <= 33; size += 2) {
      w.Ellipse({left, top, left + size, top + size / 2 + 1});
      w.Ellipse({left, top + 20, left + size / 3 + 1, top + 20 + size});
      w.Ellipse({left + 7, top + 60, left + 7 + size, top + 60 + size});
      left += size / 2 + 6;
    }
    top += 100;
  }
  return w.Finish();
}

QImage Played(const TEmfPicture& picture, QImage::Format format, const QPointF& shift, const QRect& clip) {
  QImage image(kImage, format);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.translate(shift);
  if (!clip.isEmpty()) painter.setClipRect(clip);
  play(painter, picture, QRectF(QPointF(0, 0), kImage));
  painter.end();
  return image.convertToFormat(QImage::Format_RGB32);
}

TEST(MarkerSpriteTest, SpritesLayTheRowsPixels) {
  const auto picture = TEmfPicture::Parse(Markers());
  ASSERT_TRUE(picture);
  struct TCase {
    const char* Name;
    QPointF Shift;
    QRect Clip;
  };
  const TCase cases[] = {
      {"plain", {0, 0}, {}},
      {"moved by whole pixels", {3, -2}, {}},
      {"clipped through markers", {0, 0}, QRect(5, 13, 300, 250)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const QImage rows = Played(*picture, QImage::Format_RGB888, c.Shift, c.Clip);
    EXPECT_NE(rows, Played(*picture, QImage::Format_RGB888, {}, QRect(0, 0, 1, 1))) << "nothing drawn";
    for (QImage::Format sprites : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
      EXPECT_EQ(Played(*picture, sprites, c.Shift, c.Clip), rows);
  }
}

}  // namespace
}  // namespace orvix::emf
