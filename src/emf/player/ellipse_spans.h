#pragma once
// The pixels GDI fills for an ellipse whose box is only a few pixels wide,
// where any smooth approximation is off by whole pixels.

#include <utility>
#include <vector>

namespace orvix::emf {

// For an ellipse filling a box of `width` x `height` pixels (the box's right
// and bottom edges excluded), the covered columns [first, last) of each row,
// counted from the box's left edge. The shape is the box less its corners:
// the outline runs through the centres of the outermost pixels, rounded to
// whole pixels towards the centre.
std::vector<std::pair<int, int>> EllipseSpans(int width, int height);

}  // namespace orvix::emf
