#include "viewer/map_scale.h"

#include <algorithm>
#include <cmath>

#include <QLocale>

#include "geometry/units.h"
#include "viewer/earth_texts.h"

namespace orvix {
namespace {

constexpr double MetersPerInch = 0.0254;

bool HasGroundLength(uint8_t Unit) {
  const int code = Unit & 0x7F;
  return code > muNone && code < MeasureUnitCount;
}

}  // namespace

std::optional<double> ScaleDenominator(double ViewScale, uint8_t CoordinateUnits, double ScreenDpi,
                                       std::optional<double> Ground) {
  if ((!Ground && !HasGroundLength(CoordinateUnits)) || !(ViewScale > 0) || !(ScreenDpi > 0)) return std::nullopt;
  const double groundPerPixel = Ground.value_or(UnitFactor(CoordinateUnits, muMeter)) / ViewScale;
  const double screenPerPixel = MetersPerInch / ScreenDpi;
  const double n = groundPerPixel / screenPerPixel;
  if (!std::isfinite(n) || n <= 0) return std::nullopt;
  return n;
}

QString ScaleText(double Denominator) {
  // Three significant digits: the physical DPI is not more precise than that.
  if (Denominator < 1 || Denominator >= 1e15) return QStringLiteral("1:") + QString::number(Denominator, 'g', 3);
  const double step = std::pow(10.0, std::max(0.0, std::floor(std::log10(Denominator)) - 2));
  QString digits = QString::number(std::llround(Denominator / step) * std::llround(step));
  for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QChar(' '));
  return QStringLiteral("1:") + digits;
}

double RoundedToLimit(double N, double Limit) {
  if (!(Limit >= 1) || !std::isfinite(Limit)) return N;
  const double step = std::pow(10.0, std::max(0.0, std::floor(std::log10(Limit)) - 2));
  return std::abs(N - Limit) <= step ? Limit : N;
}

QString ScaleBarLabel(const TScaleBar& Bar) {
  const QString number = QLocale().toString(Bar.Length, 'g', 6);
  const QString unit = QString::fromStdString(LengthUnitName(Bar.Unit)).trimmed();
  return unit.isEmpty() ? number : number + QChar(' ') + unit;
}

std::optional<TScaleBar> ChooseScaleBar(double ViewScale, uint8_t CoordinateUnits,
                                        uint8_t DisplayUnits, int MaxPixels, std::optional<double> Ground) {
  if (!(ViewScale > 0) || MaxPixels < 1 || (Ground && !(*Ground > 0))) return std::nullopt;
  // Without a ground unit the bar speaks in the map's own units.
  const uint8_t unit = Ground ? GroundDisplayUnit(DisplayUnits)
                       : HasGroundLength(DisplayUnits) && HasGroundLength(CoordinateUnits) ? DisplayUnits
                                                                                         : CoordinateUnits;
  const double unitsPerPixel =
      (Ground ? *Ground * UnitFactor(muMeter, unit) : UnitFactor(CoordinateUnits, unit)) / ViewScale;
  const double most = unitsPerPixel * MaxPixels;
  if (!std::isfinite(most) || most <= 0) return std::nullopt;
  const double power = std::pow(10.0, std::floor(std::log10(most)));
  double length = power;
  for (double m : {5.0, 2.0, 1.0})
    if (m * power <= most * (1 + 1e-9)) {
      length = m * power;
      break;
    }
  return TScaleBar{length, int(std::lround(length / unitsPerPixel)), unit};
}

}  // namespace orvix
