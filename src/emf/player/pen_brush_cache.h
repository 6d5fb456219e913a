#pragma once
// Painter pen, brush and mix mode made from the DC's selected pen and brush.

#include "emf/emf_display_list.h"
#include "emf/player/dc_state.h"

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <cstdint>

namespace orvix::emf {

// The colour a COLORREF paints in under the DC's mix mode.
QColor DcColor(const TDcState& dc, std::uint32_t colorRef);

// Keeps the pen and brush the painter needs for the DC, made again only when
// the DC says they changed, and sets on the painter only what it lacks.
class TPenBrushCache {
 public:
  TPenBrushCache(const TDcState& dc, const TEmfDisplayList& list) : FDc(dc), FList(list) {}

  // Goes on with `painter`: whatever the cache knew of the old one is forgotten.
  void Attach(QPainter& painter);
  // The DC changed something the pen or the brush is made from.
  void PenChanged() { FPenDirty = true; }
  void BrushChanged() { FBrushDirty = true; }
  // Someone else set the painter's composition mode (and restored it).
  void ForgetRop() { FAppliedRop = ~0u; }

  // Makes the pen (at `scaleX` device pixels per logical unit) or the brush
  // current; false when it draws nothing.
  bool PreparePen(double scaleX);
  bool PrepareBrush();
  // Sets the DC's mix mode on the painter, as far as its engine can apply it.
  void ApplyRop();
  // Puts the prepared pen or brush on the painter, or none.
  void UsePen(bool stroke);
  void UseBrush(bool fill);

  const QPen& Pen() const { return FPen; }
  const QBrush& Brush() const { return FBrush; }
  bool PenGaps() const { return FPenGaps; }
  bool PenWide() const { return FPenWide; }
  double PenWidth() const { return FPenWidth; }
  bool RasterOps() const { return FRasterOps; }

  QBrush MakeBrush(const TEmfBrush& brush) const;
  // A bitmap as an image; `monoFromDc` paints its black pixels in the text
  // colour and the others in the background colour.
  QImage BitmapImage(const TEmfBitmap& bitmap, bool monoFromDc) const;

 private:
  // What the painter holds. Setting a pen costs a comparison of every field
  // even when nothing changed.
  enum class THeld { Unknown, Prepared, Nothing };

  // FPen and what it needs besides for a visible pen.
  void MakePen(const TEmfPen& pen, double scaleX);
  void SetDashes(const TEmfPen& pen, bool cosmetic, double width, double scaleX);

  const TDcState& FDc;
  const TEmfDisplayList& FList;
  QPainter* FPainter = nullptr;

  bool FPenDirty = true, FBrushDirty = true;
  bool FPenVisible = true, FBrushVisible = true;
  bool FPenGaps = false;  // styled pen whose gaps an opaque background fills
  bool FPenWide = false;  // geometric pen wider than a pixel
  double FPenWidth = 1;   // device width of the prepared pen
  QPen FPen;
  QBrush FBrush;
  THeld FPainterPen = THeld::Unknown, FPainterBrush = THeld::Unknown;
  std::uint32_t FAppliedRop = ~0u;
  bool FRasterOps = false;  // the paint engine applies raster operations
};

}  // namespace orvix::emf
