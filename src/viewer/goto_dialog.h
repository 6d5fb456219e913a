#pragma once
// The go-to window: X and Y in the map's coordinates, or longitude and
// latitude on a map whose place on the Earth is known; OK is refused with
// the reason shown while either cannot be read or lies outside the map.

#include <functional>
#include <optional>

#include <QDialog>

#include "geometry/flat_types.h"
#include "viewer/coordinate_input.h"

class QLabel;
class QLineEdit;

namespace orvix {

// Longitude, latitude (as X, Y) to the map's coordinates; none off the map's projection.
using TGeoToMap = std::function<std::optional<TFlatPoint>(const TFlatPoint&)>;

class TGoToDialog : public QDialog {
public:
  // Degrees: the fields hold longitude and latitude; Initial is given in
  // them. ToMap: the map's coordinates are not degrees themselves but follow
  // from them so. Extent: the map's full extent in its own coordinates; an
  // empty one accepts any point. Both degree fields also take the pair in
  // one text ("55 45 N 37 37 E").
  TGoToDialog(bool degrees, const TFlatPoint& initial, const TFlatRect& extent, QWidget* parent,
              TGeoToMap toMap = {});

  QLineEdit* FieldX() const { return FX; }
  QLineEdit* FieldY() const { return FY; }
  QLabel* ErrorLabel() const { return FError; }
  // The point read, once accepted.
  std::optional<TFlatPoint> Point() const { return FPoint; }

  void accept() override;

private:
  void Refuse(QLineEdit* field, const QString& reason);
  std::optional<TCoordinateAxis> OutsideAxis(const TFlatPoint& p) const;
  QString OutsideReason(TCoordinateAxis axis) const;
  // A coordinate as the fields show it.
  QString CoordinateText(double value) const;

  std::optional<TFlatPoint> TypedPoint();

  bool FDegrees;
  TFlatRect FExtent;
  TGeoToMap FToMap;
  QLineEdit* FX;
  QLineEdit* FY;
  QLabel* FError;
  std::optional<TFlatPoint> FPoint;
};

}  // namespace orvix
