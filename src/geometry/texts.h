#pragma once
// User-visible Russian texts of the geometry library (UTF-8): the suffixes of
// the measurement units. They are the program's own texts, not map data.

namespace orvix::geometry_texts {

// Indexed by unit code 0..10. Every suffix but the degree sign starts with a
// blank so that it can follow the number directly.
inline constexpr const char* kLengthUnitNames[11] = {
    "", "°", " мм", " см", " м", " км", " дюйм.", " фут.", " ярд.", " мил.", " морск.мил.",
};
inline constexpr const char* kAreaUnitNames[11] = {
    "",         " кв.гр.",   " кв.мм",    " кв.см",    " кв.м",           " кв.км",
    " кв.дюйм.", " кв.фут.", " кв.ярд.", " кв.мил.", " кв.морск.мил.",
};

}  // namespace orvix::geometry_texts
