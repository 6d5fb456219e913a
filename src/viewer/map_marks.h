#pragma once
// What the viewer draws over the map without touching its picture: the
// object just found (for a moment), the point just gone to, and the scale
// bar when it is switched on.

#include <optional>

#include <QObject>
#include <QTimer>

#include "geometry/flat_types.h"

class QPainter;

namespace orvix {

class TMapViewer;
struct TShapeRecord;

class TMapMarks : public QObject {
public:
  // How long a found object and a go-to marker stay marked.
  static constexpr int kShowMs = 2500;

  explicit TMapMarks(TMapViewer& viewer);
  ~TMapMarks() override;

  // Shape belongs to the viewer's document and must outlive the highlight.
  void HighlightObject(const TShapeRecord* shape);
  void MarkPoint(const TFlatPoint& p);
  const TShapeRecord* HighlightedObject() const { return FShape; }
  std::optional<TFlatPoint> MarkedPoint() const { return FPoint; }
  void ClearMarks();

  bool ScaleBarVisible() const { return FScaleBar; }
  void SetScaleBarVisible(bool value);

  // Draws the marks in client coordinates.
  void Paint(QPainter& canvas) const;

private:
  void PaintShape(QPainter& canvas) const;
  void PaintPoint(QPainter& canvas) const;
  void PaintScaleBar(QPainter& canvas) const;
  void Restart();

  TMapViewer& FViewer;
  const TShapeRecord* FShape = nullptr;
  std::optional<TFlatPoint> FPoint;
  bool FScaleBar = false;
  QTimer FTimer;
};

}  // namespace orvix
