#include "tools/orvix/web_picture.h"

#include <QBuffer>
#include <QPainter>
#include <QPicture>
#include <QRegularExpression>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

#include "document/map_viewer_layer.h"
#include "emf/emf_picture.h"
#include "emf/player/emf_player.h"
#include "tools/orvix/web_tiles.h"

namespace orvix::tool {
namespace {

// The long side of the picture's own coordinates. The page scales the
// picture as a whole, so this only sets the rounding of its numbers.
constexpr double kLongSide = 32768;

// Past this size or this many shapes a browser takes longer than a few
// frames to draw the SVG (it walks every element for each view: 400 ms for
// 10^5 objects, 10 ms for the demo's 1200 shapes), so the picture goes as
// tiles. Sizes rather than times keep an export the same on every machine.
constexpr size_t kMostSvgBytes = 4 << 20;
constexpr qsizetype kMostSvgShapes = 20000;

// How far past its frame a picture may draw and still be shown there.
constexpr double kMostMargin = 1;

// Where the picture paints when played into `frame`: the viewer does not
// clip a layer to its extent, so what lies outside shows too. At least the
// frame, at most kMostMargin frames beyond it on each side.
QRectF DrawnArea(const emf::TEmfPicture& picture, const QRectF& frame) {
  QPicture record;
  {
    QPainter painter(&record);
    emf::play(painter, picture, frame);
  }
  const QRectF limit = frame.adjusted(-frame.width() * kMostMargin, -frame.height() * kMostMargin,
                                      frame.width() * kMostMargin, frame.height() * kMostMargin);
  return QRectF(record.boundingRect()).adjusted(-2, -2, 2, 2).united(frame).intersected(limit);
}

// The SVG painter writes a text element and groups for every glyph run it
// is handed as outlines; those stay empty and only cost the browser time.
QByteArray WithoutEmptyElements(const QByteArray& svg) {
  static const QRegularExpression empty(QStringLiteral("<text[^>]*>\\s*</text>|<g[^>]*>\\s*</g>"));
  QString text = QString::fromUtf8(svg);
  for (qsizetype before = -1; before != text.size();) {
    before = text.size();
    text.remove(empty);
  }
  return text.toUtf8();
}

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
  const QRectF frame(0, 0, std::max(1.0, width * unit), std::max(1.0, height * unit));
  const QRectF drawn = DrawnArea(*parsed.Picture, frame);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(drawn.size().toSize());
    svg.setViewBox(drawn);
    svg.setResolution(96);
    QPainter painter(&svg);
    emf::play(painter, *parsed.Picture, frame);
  }
  QByteArray bytes = WithoutEmptyElements(buffer.data());
  // The viewer draws shapes without smoothing their edges, as the pictures
  // were made to be drawn; so does the browser, then.
  const qsizetype root = bytes.indexOf("<svg ");
  if (root >= 0) bytes.insert(root + 5, "shape-rendering=\"crispEdges\" ");
  TWebPicture picture;
  picture.Format = "svg";
  picture.Bytes.assign(bytes.begin(), bytes.end());
  picture.Width = drawn.width();
  picture.Height = drawn.height();
  // The margins as shares of the frame, for the page to widen the extent by.
  picture.Margins = {(frame.left() - drawn.left()) / frame.width(), (frame.top() - drawn.top()) / frame.height(),
                     (drawn.right() - frame.right()) / frame.width(),
                     (drawn.bottom() - frame.bottom()) / frame.height()};
  if (picture.Bytes.size() > kMostSvgBytes || bytes.count("<path") > kMostSvgShapes)
    AddWebTiles(picture, *parsed.Picture, frame, drawn);
  return picture;
}

}  // namespace orvix::tool
