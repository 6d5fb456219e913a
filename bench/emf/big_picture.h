#pragma once
// A large map-like picture made with the EMF writer, together with the same
// primitives in a form QPainter draws directly, so that playback can be
// measured against plain drawing in the same run.

#include "emf/writer/emf_writer.h"

#include <QColor>
#include <QPolygon>

#include <cstdint>
#include <string>
#include <vector>

namespace orvix::bench {

// Pen and brush of a run of features.
struct BigPictureStyle {
  QColor Pen;
  int PenWidth = 0;  // logical units; 0 = one-pixel cosmetic pen
  QColor Brush;
};

// One primitive: a filled polygon or an open line, with its style index.
struct BigPictureShape {
  QPolygon Points;  // logical coordinates
  int Style = 0;
  bool Filled = true;
};

// A label: text with its top-left corner.
struct BigPictureLabel {
  QPoint At;  // logical coordinates
  std::u16string Text;
};

struct BigPicture {
  std::vector<std::uint8_t> Emf;
  int LogicalWidth = 0;
  int LogicalHeight = 0;
  std::vector<BigPictureStyle> Styles;
  std::vector<BigPictureShape> Shapes;  // in drawing order
  std::vector<BigPictureLabel> Labels;  // drawn after the shapes, smoothed
  int LabelHeight = 0;                  // em height of the labels, logical units
};

// `polygons` eight-vertex polygons and `lines` six-vertex lines scattered over
// a 16:9 picture, styles changing every hundred features as map classes do.
// `labels` smoothed labels of about 13 pixels at 1920 x 1080 go over them.
BigPicture MakeBigPicture(int polygons, int lines, int labels);

}  // namespace orvix::bench
