/*
 * Turns numbered SVG resources into images, pixmaps and icons. Pixmap is the centre: Icon and Draw
 * both go through it, and it calls Render only for a combination of index, pixel ratio and state
 * that the cache does not hold yet. Two shared lists, for actions and for layers, are built on
 * first use.
 */
#include "viewer/image_list.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

namespace orvix {

namespace {

// Index order is fixed: actions and menus refer to images by number.
std::vector<QString> ActionResources() {
  const char* names[] = {
      "print",          "print_setup",    "mode_info",       "mode_zoom_in",  "mode_zoom_out",
      "mode_pan",       "mode_distance",  "mode_square",     "toolbars",      "status_bar",
      "help",           "hint",           "about",           "zoom_to_map",   "redraw",
      "last_view",      "zoom_out_now",   "zoom_in_now",     "toolbar_layout", "toolbars_on",
      "toolbars_off",   "toolbar_default", "exit",           "layers",        "web_site",
  };
  std::vector<QString> paths;
  for (const char* name : names) paths.push_back(QStringLiteral(":/icons/actions/%1.svg").arg(QLatin1String(name)));
  return paths;
}

std::vector<QString> LayerResources() {
  const char* names[] = {"layer",     "points", "lines",     "areas",      "raster", "labels",
                         "roads",     "water",  "buildings", "vegetation", "boundaries"};
  std::vector<QString> paths;
  for (const char* name : names) paths.push_back(QStringLiteral(":/icons/layers/%1.svg").arg(QLatin1String(name)));
  return paths;
}

}  // namespace

const TImageList& TImageList::Actions() {
  static const TImageList list(ActionResources());
  return list;
}

const TImageList& TImageList::Layers() {
  static const TImageList list(LayerResources());
  return list;
}

TImageList::TImageList(std::vector<QString> resources) : FResources(std::move(resources)) {}

QString TImageList::Resource(int index) const {
  return index >= 0 && index < Count() ? FResources[static_cast<std::size_t>(index)] : QString();
}

QPixmap TImageList::Pixmap(int index, qreal devicePixelRatio, bool enabled) const {
  if (index < 0 || index >= Count()) return {};
  const auto key = std::make_tuple(index, devicePixelRatio, enabled);
  // A failed rendering is stored as a null image too, so a broken resource is tried once for each
  // key. The cache changes inside a const method and has no lock, so a list must not be painted
  // from two threads at once.
  auto cached = FCache.find(key);
  if (cached == FCache.end()) cached = FCache.emplace(key, Render(index, devicePixelRatio, enabled)).first;
  return QPixmap::fromImage(cached->second);
}

QImage TImageList::Render(int index, qreal devicePixelRatio, bool enabled) const {
  const QString resource = Resource(index);
  if (resource.isEmpty()) return {};
  // Rendered directly rather than through the SVG icon plugin, so the images
  // do not depend on which plugins the system has.
  QSvgRenderer renderer(resource);
  if (!renderer.isValid()) return {};
  // In device pixels, rounded: 16 at a ratio of 1.25 gives 20.
  const QSize size = ImageSize() * devicePixelRatio;
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    // The inner block ends the painter before the image is changed or copied.
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  }
  // Set only after painting. Set earlier, it would make the painter scale by the ratio as well,
  // and at 2.0 three quarters of the drawing would fall outside the image.
  image.setDevicePixelRatio(devicePixelRatio);
  // The disabled look comes from the application's style; without an application object the normal
  // image is returned instead.
  if (enabled || !qApp) return image;
  QStyleOption option;
  return QApplication::style()->generatedIconPixmap(QIcon::Disabled, QPixmap::fromImage(image), &option).toImage();
}

QIcon TImageList::Icon(int index) const {
  QIcon icon;
  for (const qreal ratio : {1.0, 2.0}) {
    const QPixmap pixmap = Pixmap(index, ratio);
    if (!pixmap.isNull()) icon.addPixmap(pixmap);
  }
  return icon;
}

void TImageList::Draw(QPainter& painter, int x, int y, int index, bool enabled) const {
  // Rendering at the target's own ratio keeps the image sharp: at 2.0 it has 32 pixels a side and
  // still covers 16 logical ones.
  const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  const QPixmap pixmap = Pixmap(index, ratio, enabled);
  if (!pixmap.isNull()) painter.drawPixmap(x, y, pixmap);
}

}  // namespace orvix
