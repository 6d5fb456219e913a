#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <map>
#include <tuple>
#include <vector>

class QPainter;

namespace orvix {

// A fixed list of 16 x 16 images drawn from the program's own SVG resources;
// stands for the image lists of actions, menus, toolbars and layers.
class TImageList {
public:
  // The 25 images of the main window's actions, menus and toolbars.
  static const TImageList& Actions();
  // The 11 layer symbols, indexed by a layer's image index.
  static const TImageList& Layers();

  explicit TImageList(std::vector<QString> resources);

  int Count() const { return static_cast<int>(FResources.size()); }
  static constexpr QSize ImageSize() { return {16, 16}; }
  // The resource path of an image (":/icons/..."); empty out of range.
  QString Resource(int index) const;
  // The image as an icon with 16 and 32 pixel renderings; null out of range.
  QIcon Icon(int index) const;
  // The image rendered at 16 x 16 logical pixels.
  QPixmap Pixmap(int index, qreal devicePixelRatio = 1.0, bool enabled = true) const;
  // Draws an image with its top-left corner at (x, y); nothing out of range.
  void Draw(QPainter& painter, int x, int y, int index, bool enabled = true) const;

private:
  QImage Render(int index, qreal devicePixelRatio, bool enabled) const;

  std::vector<QString> FResources;
  // Rendered images by index, pixel ratio and state: lists are painted often.
  // Kept as QImage, which may outlive the application object (the lists are static).
  mutable std::map<std::tuple<int, qreal, bool>, QImage> FCache;
};

}  // namespace orvix
