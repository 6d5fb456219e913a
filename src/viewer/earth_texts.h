#pragma once
// The texts the status bar (and `orvix identify`) shows for a place on the
// Earth and for a measured figure, in the map's display unit.

#include <cstdint>
#include <optional>

#include <QLocale>
#include <QString>

#include "viewer/earth_settings.h"
#include "viewer/map_earth.h"

namespace orvix {

// "55,75580° с. ш.; 37,61730° в. д." or with degrees, minutes and seconds.
QString GeoPositionText(const TGeoPoint& g, TPositionNotation notation, const QLocale& locale);

// What the map's display unit is for lengths measured on the ground: the
// document's own unless it has no ground length (none, degrees): kilometres.
uint8_t GroundDisplayUnit(uint8_t displayUnits);

// The units and separator the texts are written in.
struct TMeasureUnits {
  uint8_t CoordinateUnits = 0;
  uint8_t DisplayUnits = 0;
  QString DecimalSeparator = QStringLiteral(".");
};

// Plane: the container's figures in map units. Earth: the same figure on
// the ellipsoid, shown instead when given. Where the map has a system (or is
// in degrees), Marked adds which of the two is shown.
QString DistanceStatusText(const TMeasureUnits& units, double length, double lastLength,
                           const std::optional<TEarthMeasure>& earth, bool marked);
QString SquareStatusText(const TMeasureUnits& units, double square, double perimeter,
                         const std::optional<TEarthMeasure>& earth, bool marked);

}  // namespace orvix
