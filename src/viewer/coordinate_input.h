#pragma once
// Reading a coordinate typed by the user: a number in the user's notation
// (or with a point), and for degrees also degrees, minutes and seconds with
// an optional hemisphere letter.

#include <optional>

#include <QLocale>
#include <QString>

#include "geometry/flat_types.h"

namespace orvix {

enum class TCoordinateAxis : uint8_t { caX, caY };

struct TCoordinateInput {
  std::optional<double> Value;
  QString Error;  // why Value is missing, for the user
};

// Degrees: X is the longitude (-180..180), Y the latitude (-90..90).
TCoordinateInput ParseCoordinate(const QString& text, TCoordinateAxis axis, bool degrees,
                                 const QLocale& locale = QLocale());

// Both degrees in one text, each ending with its hemisphere letter, in
// either order: "55 45 N 37 37 E", "37°37′E, 55°45′N". X is the longitude.
std::optional<TFlatPoint> ParseCoordinatePair(const QString& text, const QLocale& locale = QLocale());

}  // namespace orvix
