#include "viewer/earth_texts.h"

#include <cmath>
#include <numbers>

#include "geometry/units.h"
#include "viewer/texts.h"

namespace orvix {
namespace {

QString Text(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Tenths of a second: about three metres, finer than a pointer can point.
QString DegreesMinutesSeconds(double Value, const QLocale& Locale) {
  const long long tenths = std::llround(std::abs(Value) * 36000);
  const long long degrees = tenths / 36000, minutes = tenths / 600 % 60, rest = tenths % 600;
  return QStringLiteral("%1°%2′%3″")
      .arg(degrees)
      .arg(minutes, 2, 10, QChar('0'))
      .arg(Locale.toString(rest / 10.0, 'f', 1).rightJustified(4, QChar('0')));
}

QString Coordinate(double Value, bool Latitude, TPositionNotation Notation, const QLocale& Locale) {
  const char* hemisphere = Latitude ? (Value < 0 ? texts::HemisphereSouth : texts::HemisphereNorth)
                                    : (Value < 0 ? texts::HemisphereWest : texts::HemisphereEast);
  const QString number = Notation == TPositionNotation::pnDegreesMinutesSeconds
                             ? DegreesMinutesSeconds(Value, Locale)
                             : Locale.toString(std::abs(Value), 'f', 5) + QChar(0xB0);
  return number + QChar(' ') + Text(hemisphere);
}

// Longitudes beyond the antimeridian are brought back into -180..180.
double WrappedLongitude(double Longitude) {
  const double l = std::remainder(Longitude, 360.0);
  return l == -180 ? 180 : l;
}

std::string Separator(const TMeasureUnits& Units) { return Units.DecimalSeparator.toStdString(); }

QString PlaneLength(const TMeasureUnits& U, double Value) {
  return QString::fromStdString(FormatLength(U.CoordinateUnits, U.DisplayUnits, Value, Separator(U)));
}

QString EarthLength(const TMeasureUnits& U, double Metres) {
  return QString::fromStdString(FormatLength(muMeter, GroundDisplayUnit(U.DisplayUnits), Metres, Separator(U)));
}

QString AzimuthText(const TMeasureUnits& U, double Radians) {
  QString degrees = QString::number(Radians * 180 / std::numbers::pi, 'f', 1);
  degrees.replace(QChar('.'), U.DecimalSeparator);
  return Text(texts::StatusAzimuthFormat).arg(degrees);
}

QString Mark(bool Marked, bool Earth) {
  if (!Marked) return {};
  return Text(Earth ? texts::MeasuredOnEllipsoid : texts::MeasuredOnPlane);
}

}  // namespace

QString GeoPositionText(const TGeoPoint& G, TPositionNotation Notation, const QLocale& Locale) {
  return Text(texts::StatusGeoPositionFormat)
      .arg(Coordinate(G.Latitude, true, Notation, Locale),
           Coordinate(WrappedLongitude(G.Longitude), false, Notation, Locale));
}

uint8_t GroundDisplayUnit(uint8_t DisplayUnits) {
  const int code = DisplayUnits & 0x7F;
  return code > muDegree && code < MeasureUnitCount ? uint8_t(code) : uint8_t(muKilometer);
}

QString DistanceStatusText(const TMeasureUnits& U, double Length, double LastLength,
                           const std::optional<TEarthMeasure>& Earth, bool Marked) {
  if (!Earth)
    return Text(texts::StatusDistanceFormat).arg(PlaneLength(U, Length), PlaneLength(U, LastLength)) +
           Mark(Marked, false);
  return Text(texts::StatusDistanceFormat).arg(EarthLength(U, Earth->Length), EarthLength(U, Earth->LastLength)) +
         AzimuthText(U, Earth->Azimuth) + Mark(Marked, true);
}

QString SquareStatusText(const TMeasureUnits& U, double Square, double Perimeter,
                         const std::optional<TEarthMeasure>& Earth, bool Marked) {
  if (!Earth)
    return Text(texts::StatusSquareFormat)
               .arg(QString::fromStdString(FormatArea(U.CoordinateUnits, U.DisplayUnits, Square, Separator(U))),
                    PlaneLength(U, Perimeter)) +
           Mark(Marked, false);
  const uint8_t unit = GroundDisplayUnit(U.DisplayUnits);
  return Text(texts::StatusSquareFormat)
             .arg(QString::fromStdString(FormatArea(muMeter, unit, Earth->Square, Separator(U))),
                  EarthLength(U, Earth->Perimeter)) +
         Mark(Marked, true);
}

}  // namespace orvix
