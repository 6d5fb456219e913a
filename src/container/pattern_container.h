#pragma once
// A container that draws a known picture: a chequer board of coloured flat
// cells over its extent with a ring in the middle, drawn in horizontal
// bands that stop at the deadline. Used to try the container by hand and
// to check its drawing in tests.

#include <QColor>

#include "container/custom_container.h"

namespace orvix {

class TPatternContainer : public TCustomContainer {
  Q_OBJECT
public:
  explicit TPatternContainer(QWidget* parent = nullptr) : TCustomContainer(parent) {}

  // The flat rectangle the board covers and the side of one cell.
  TFlatRect Extent{0, 500, 1000, 0};
  double CellSize = 50;
  // Pixel rows drawn as one band.
  int BandHeight = 16;
  // Most bands per DrawContent call (0: as many as the deadline allows).
  int BandsPerStep = 0;
  // Pause after each band, to watch the time slicing by eye.
  int BandDelayMs = 0;
  // Counters of drawing work.
  int Passes = 0;
  int DrawCalls = 0;

  // Colour of the cell with column I and row J (from the lower-left corner).
  static QColor CellColor(int i, int j);
  // The colour the picture has at the flat point P (background outside).
  QColor ExpectedColorAt(const TFlatPoint& p) const;

  void GetFullExtent(TFlatRect& r) override;
  void DoBeforeContentDraw(QPainter& canvas, const TRect& rect) override;
  bool DrawContent(QPainter& canvas, const TRect& rect, TDeadline deadline) override;

private:
  void DrawBand(QPainter& canvas, const TRect& band);
  int FNextRow = 0;
};

}  // namespace orvix
