#include "tools/orvix/web_picture.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

#include "document/map_viewer_layer.h"
#include "emf/emf_picture.h"
#include "emf/player/emf_player.h"

namespace orvix::tool {
namespace {

// The long side of the picture's own coordinates. The page scales the
// picture as a whole, so this only sets the rounding of its numbers.
constexpr double kLongSide = 4096;

}  // namespace

TWebPicture LayerWebPicture(const TMapViewerLayer& layer, std::string& error) {
  error.clear();
  if (!layer.HasPicture()) return {};
  const double width = std::fabs(layer.Extent.Right - layer.Extent.Left);
  const double height = std::fabs(layer.Extent.Top - layer.Extent.Bottom);
  if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) return {};
  const emf::TEmfParseResult parsed = emf::TEmfPicture::TryParse(layer.Picture());
  if (!parsed.Picture) {
    error = parsed.Error;
    return {};
  }
  const double unit = kLongSide / std::max(width, height);
  const QSizeF size(std::max(1.0, width * unit), std::max(1.0, height * unit));
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size.toSize());
    svg.setViewBox(QRectF(QPointF(0, 0), size));
    svg.setResolution(96);
    QPainter painter(&svg);
    emf::play(painter, *parsed.Picture, QRectF(QPointF(0, 0), size));
  }
  const QByteArray& bytes = buffer.data();
  TWebPicture picture;
  picture.Format = "svg";
  picture.Bytes.assign(bytes.begin(), bytes.end());
  picture.Width = size.width();
  picture.Height = size.height();
  return picture;
}

}  // namespace orvix::tool
