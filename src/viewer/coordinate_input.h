#pragma once
// Reading a coordinate typed by the user: a number in the user's notation
// (or with a point), and for degrees also degrees, minutes and seconds with
// an optional hemisphere letter.

#include <optional>

#include <QLocale>
#include <QString>

namespace orvix {

enum class TCoordinateAxis : uint8_t { caX, caY };

struct TCoordinateInput {
  std::optional<double> Value;
  QString Error;  // why Value is missing, for the user
};

// Degrees: X is the longitude (-180..180), Y the latitude (-90..90).
TCoordinateInput ParseCoordinate(const QString& Text, TCoordinateAxis Axis, bool Degrees,
                                 const QLocale& Locale = QLocale());

}  // namespace orvix
