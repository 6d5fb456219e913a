#pragma once
// The scale of the view on the screen: 1:N from the screen's physical pixel
// size, and the length a scale bar shows.

#include <cstdint>
#include <optional>

#include <QString>

namespace orvix {

// N of 1:N for a view of ViewScale pixels per flat unit on a screen of
// ScreenDpi physical dots per inch; none when the map's unit has no ground
// length (or the inputs are unusable). Ground: the metres on the ellipsoid
// one flat unit spans where the scale is taken, when the map's place on the
// Earth is known; otherwise the unit's length from the units table.
std::optional<double> ScaleDenominator(double viewScale, uint8_t coordinateUnits, double screenDpi,
                                       std::optional<double> ground = std::nullopt);

// "1:N" with N rounded to a readable number of digits.
QString ScaleText(double denominator);

// The screen a map's scale limits are given for (1:N written into the map
// by its maker at 96 pixels per inch).
inline constexpr double kNominalScreenDpi = 96;

// N, or Limit when N differs from it by no more than ScaleText's rounding:
// a view at the map's limit of 1:1 000 000 shows that, not 1:999 000.
double RoundedToLimit(double n, double limit);

struct TScaleBar {
  double Length = 0;  // in the display unit: 1, 2 or 5 times a power of ten
  int Pixels = 0;
  uint8_t Unit = 0;   // the unit Length is in
};

// The longest a scale bar may be, in pixels of 1/96 inch: on screen and,
// at the page's resolution, on paper.
inline constexpr int kScaleBarMaxPixels = 150;

// The bar's length as the status bar writes measures: "200 км".
QString ScaleBarLabel(const TScaleBar& bar);

// The longest round length that fits in MaxPixels at ViewScale; none when
// the units do not allow it. Ground as for ScaleDenominator; with it the bar
// speaks in the display unit, kilometres for a display unit of no length.
std::optional<TScaleBar> ChooseScaleBar(double viewScale, uint8_t coordinateUnits,
                                        uint8_t displayUnits, int maxPixels,
                                        std::optional<double> ground = std::nullopt);

}  // namespace orvix
