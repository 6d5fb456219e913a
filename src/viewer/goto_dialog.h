#pragma once
// The go-to window: X and Y in the map's coordinates; OK is refused with the
// reason shown while either cannot be read or lies outside the map.

#include <optional>

#include <QDialog>

#include "geometry/flat_types.h"
#include "viewer/coordinate_input.h"

class QLabel;
class QLineEdit;

namespace orvix {

class TGoToDialog : public QDialog {
public:
  // Degrees: the map's coordinates are longitude and latitude. Extent: the
  // map's full extent; an empty one accepts any point.
  TGoToDialog(bool Degrees, const TFlatPoint& Initial, const TFlatRect& Extent, QWidget* Parent);

  QLineEdit* FieldX() const { return FX; }
  QLineEdit* FieldY() const { return FY; }
  QLabel* ErrorLabel() const { return FError; }
  // The point read, once accepted.
  std::optional<TFlatPoint> Point() const { return FPoint; }

  void accept() override;

private:
  void Refuse(QLineEdit* Field, const QString& Reason);
  std::optional<TCoordinateAxis> OutsideAxis(const TFlatPoint& P) const;
  QString OutsideReason(TCoordinateAxis Axis) const;
  // A coordinate as the fields show it.
  QString CoordinateText(double Value) const;

  bool FDegrees;
  TFlatRect FExtent;
  QLineEdit* FX;
  QLineEdit* FY;
  QLabel* FError;
  std::optional<TFlatPoint> FPoint;
};

}  // namespace orvix
