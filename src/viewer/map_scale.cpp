/*
 * Turns a view scale in pixels per map unit into the N of 1:N and into a round scale bar length,
 * and writes both as text. Both calculations divide the ground length of one map unit by the view
 * scale, taking the caller's ground value if given and the units table otherwise. Unusable input
 * gives nullopt, not an exception.
 */
#include "viewer/map_scale.h"

#include <algorithm>
#include <cmath>

#include <QLocale>

#include "geometry/units.h"
#include "viewer/earth_texts.h"

namespace orvix {
namespace {

constexpr double kMetersPerInch = 0.0254;

// The high bit is masked off first, so 0x01 and 0x81 get the same answer.
bool HasGroundLength(uint8_t unit) {
  const int code = unit & 0x7F;
  return code > muNone && code < kMeasureUnitCount;
}

}  // namespace

std::optional<double> ScaleDenominator(double viewScale, uint8_t coordinateUnits, double screenDpi,
                                       std::optional<double> ground) {
  if ((!ground && !HasGroundLength(coordinateUnits)) || !(viewScale > 0) || !(screenDpi > 0)) return std::nullopt;
  // With 1 m per unit and 0.01 pixels per unit, a pixel spans 100 m; at 96 dpi it is about
  // 0.000265 m wide, so N is about 377 953.
  const double groundPerPixel = ground.value_or(UnitFactor(coordinateUnits, muMeter)) / viewScale;
  const double screenPerPixel = kMetersPerInch / screenDpi;
  const double n = groundPerPixel / screenPerPixel;
  if (!std::isfinite(n) || n <= 0) return std::nullopt;
  return n;
}

QString ScaleText(double denominator) {
  // Three significant digits: the physical DPI is not more precise than that.
  if (denominator < 1 || denominator >= 1e15) return QStringLiteral("1:") + QString::number(denominator, 'g', 3);
  // For 377 953 the step is 1000, which gives "1:378 000"; below 1000 the step stays 1.
  const double step = std::pow(10.0, std::max(0.0, std::floor(std::log10(denominator)) - 2));
  QString digits = QString::number(std::llround(denominator / step) * std::llround(step));
  for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QChar(' '));
  return QStringLiteral("1:") + digits;
}

double RoundedToLimit(double n, double limit) {
  if (!(limit >= 1) || !std::isfinite(limit)) return n;
  // A limit of 1 000 000 has a step of 10 000: 995 000 becomes the limit, 989 000 stays.
  const double step = std::pow(10.0, std::max(0.0, std::floor(std::log10(limit)) - 2));
  return std::abs(n - limit) <= step ? limit : n;
}

QString ScaleBarLabel(const TScaleBar& bar) {
  const QString number = QLocale().toString(bar.Length, 'g', 6);
  const QString unit = QString::fromStdString(LengthUnitName(bar.Unit)).trimmed();
  return unit.isEmpty() ? number : number + QChar(' ') + unit;
}

std::optional<TScaleBar> ChooseScaleBar(double viewScale, uint8_t coordinateUnits,
                                        uint8_t displayUnits, int maxPixels, std::optional<double> ground) {
  // A caller may pass the room left on a narrow page as maxPixels, which can be zero or negative.
  if (!(viewScale > 0) || maxPixels < 1 || (ground && !(*ground > 0))) return std::nullopt;
  // Without a ground unit the bar speaks in the map's own units.
  const uint8_t unit = ground ? GroundDisplayUnit(displayUnits)
                       : HasGroundLength(displayUnits) && HasGroundLength(coordinateUnits) ? displayUnits
                                                                                         : coordinateUnits;
  const double unitsPerPixel =
      (ground ? *ground * UnitFactor(muMeter, unit) : UnitFactor(coordinateUnits, unit)) / viewScale;
  const double most = unitsPerPixel * maxPixels;
  if (!std::isfinite(most) || most <= 0) return std::nullopt;
  const double power = std::pow(10.0, std::floor(std::log10(most)));
  double length = power;
  // At 2 units per pixel and 150 pixels, most is 300 and power 100: 500 is too long, 200 fits and
  // takes 100 pixels. The tiny tolerance keeps a length that fits exactly from being lost to
  // floating-point rounding.
  for (double m : {5.0, 2.0, 1.0})
    if (m * power <= most * (1 + 1e-9)) {
      length = m * power;
      break;
    }
  return TScaleBar{length, int(std::lround(length / unitsPerPixel)), unit};
}

}  // namespace orvix
