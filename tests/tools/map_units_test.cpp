// The tool and the viewer measure a map with the same unit lengths: a scale
// the manifest gives as 1:N is shown back as 1:N.

#include <gtest/gtest.h>

#include "geometry/units.h"
#include "tools/orvix/map_crs.h"
#include "viewer/map_scale.h"

namespace orvix {
namespace {

TEST(MapUnits, AScaleGivenAsOneToNReadsBackInTheViewer) {
  for (uint8_t unit = muDegree; unit < kMeasureUnitCount; ++unit) {
    SCOPED_TRACE(int(unit));
    const std::optional<double> scale = tool::ViewScaleOf(25000, unit);
    ASSERT_TRUE(scale);
    const std::optional<double> shown = ScaleDenominator(*scale, unit, 96, std::nullopt);
    ASSERT_TRUE(shown);
    EXPECT_NEAR(*shown, 25000, 1e-6);
  }
  EXPECT_FALSE(tool::ViewScaleOf(25000, muNone));
}

}  // namespace
}  // namespace orvix
