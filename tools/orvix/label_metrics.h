#pragma once
// Sizes of label texts in the font the player will use for them, so that
// labels can be placed clear of one another before the picture is written.

#include <string>
#include <vector>

#include "tools/orvix/layer_style.h"

namespace orvix::tool {

struct TTextExtent {
  std::vector<double> Advances;  // pixels, one per UTF-16 unit of the text
  double Width = 0, Ascent = 0, Descent = 0;
};

// The text in the style's font at `fontSize` pixels. Needs Qt's font
// database: a GUI application is made, off screen, when the program has
// none. One thread at a time.
TTextExtent MeasureLabel(const std::u16string& text, const TLayerStyle& style, double fontSize);

}  // namespace orvix::tool
