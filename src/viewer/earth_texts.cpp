/*
 * Builds the status texts for positions and measured figures. A position is written as an unsigned
 * number plus a hemisphere, with the longitude wrapped first. For figures, a given TEarthMeasure
 * replaces the plane values: plane figures are converted from the map's coordinate units,
 * ellipsoid figures from metres. The optional mark comes last and names the surface used.
 */
#include "viewer/earth_texts.h"

#include <cmath>
#include <numbers>

#include "geometry/units.h"
#include "viewer/texts.h"

namespace orvix {
namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// Tenths of a second: about three metres, finer than a pointer can point.
QString DegreesMinutesSeconds(double value, const QLocale& locale) {
  // Rounding the whole value before splitting it keeps the seconds below 60: 59.99999 gives
  // 2160000 tenths, so 60°00′00.0″. Likewise 55.7558 gives 2007209, split into 55°, 45′ and 209
  // tenths, or 20.9″.
  const long long tenths = std::llround(std::abs(value) * 36000);
  const long long degrees = tenths / 36000, minutes = tenths / 600 % 60, rest = tenths % 600;
  return QStringLiteral("%1°%2′%3″")
      .arg(degrees)
      .arg(minutes, 2, 10, QChar('0'))
      .arg(locale.toString(rest / 10.0, 'f', 1).rightJustified(4, QChar('0')));
}

QString Coordinate(double value, bool latitude, TPositionNotation notation, const QLocale& locale) {
  // The sign is carried by the hemisphere alone, so the number is written without it; zero counts
  // as north or east.
  const char* hemisphere = latitude ? (value < 0 ? texts::kHemisphereSouth : texts::kHemisphereNorth)
                                    : (value < 0 ? texts::kHemisphereWest : texts::kHemisphereEast);
  // Any notation other than degrees, minutes and seconds, pnMapUnits included, gives decimal
  // degrees here.
  const QString number = notation == TPositionNotation::pnDegreesMinutesSeconds
                             ? DegreesMinutesSeconds(value, locale)
                             : locale.toString(std::abs(value), 'f', 5) + QChar(0xB0);
  return number + QChar(' ') + Text(hemisphere);
}

// Longitudes beyond the antimeridian are brought back into -180..180.
double WrappedLongitude(double longitude) {
  // The remainder lies in -180..180: 190 becomes -170, and 540 becomes -180, which the next line
  // turns into 180 so that the antimeridian has one spelling.
  const double l = std::remainder(longitude, 360.0);
  return l == -180 ? 180 : l;
}

std::string Separator(const TMeasureUnits& units) { return units.DecimalSeparator.toStdString(); }

QString PlaneLength(const TMeasureUnits& u, double value) {
  return QString::fromStdString(FormatLength(u.CoordinateUnits, u.DisplayUnits, value, Separator(u)));
}

QString EarthLength(const TMeasureUnits& u, double metres) {
  return QString::fromStdString(FormatLength(muMeter, GroundDisplayUnit(u.DisplayUnits), metres, Separator(u)));
}

QString AzimuthText(const TMeasureUnits& u, double radians) {
  // QString::number writes a point in every locale, so the replacement below always finds it.
  QString degrees = QString::number(radians * 180 / std::numbers::pi, 'f', 1);
  degrees.replace(QChar('.'), u.DecimalSeparator);
  return Text(texts::kStatusAzimuthFormat).arg(degrees);
}

QString Mark(bool marked, bool earth) {
  if (!marked) return {};
  return Text(earth ? texts::kMeasuredOnEllipsoid : texts::kMeasuredOnPlane);
}

}  // namespace

QString GeoPositionText(const TGeoPoint& g, TPositionNotation notation, const QLocale& locale) {
  return Text(texts::kStatusGeoPositionFormat)
      .arg(Coordinate(g.Latitude, true, notation, locale),
           Coordinate(WrappedLongitude(g.Longitude), false, notation, locale));
}

uint8_t GroundDisplayUnit(uint8_t displayUnits) {
  // The top bit is dropped before the range test; codes up to muDegree or from kMeasureUnitCount
  // on fall back to kilometres.
  const int code = displayUnits & 0x7F;
  return code > muDegree && code < kMeasureUnitCount ? uint8_t(code) : uint8_t(muKilometer);
}

QString DistanceStatusText(const TMeasureUnits& u, double length, double lastLength,
                           const std::optional<TEarthMeasure>& earth, bool marked) {
  if (!earth)
    return Text(texts::kStatusDistanceFormat).arg(PlaneLength(u, length), PlaneLength(u, lastLength)) +
           Mark(marked, false);
  // The azimuth appears only in the ellipsoid text, since the plane figures come without one.
  return Text(texts::kStatusDistanceFormat).arg(EarthLength(u, earth->Length), EarthLength(u, earth->LastLength)) +
         AzimuthText(u, earth->Azimuth) + Mark(marked, true);
}

QString SquareStatusText(const TMeasureUnits& u, double square, double perimeter,
                         const std::optional<TEarthMeasure>& earth, bool marked) {
  if (!earth)
    return Text(texts::kStatusSquareFormat)
               .arg(QString::fromStdString(FormatArea(u.CoordinateUnits, u.DisplayUnits, square, Separator(u))),
                    PlaneLength(u, perimeter)) +
           Mark(marked, false);
  // EarthLength derives the same unit for the perimeter, so both figures agree.
  const uint8_t unit = GroundDisplayUnit(u.DisplayUnits);
  return Text(texts::kStatusSquareFormat)
             .arg(QString::fromStdString(FormatArea(muMeter, unit, earth->Square, Separator(u))),
                  EarthLength(u, earth->Perimeter)) +
         Mark(marked, true);
}

}  // namespace orvix
