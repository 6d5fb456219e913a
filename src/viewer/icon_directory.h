#pragma once
// The directory at the start of an .ico file, checked before an image
// reader sees it: a damaged directory that claims thousands of entries
// would otherwise send the reader seeking through the file for each.

#include <cstdint>
#include <vector>

namespace orvix {

// The icon bytes with the directory's entry count cut to the entries before
// the first impossible one (beyond the file, or holding no image); empty when
// none is possible.
std::vector<uint8_t> WithPossibleIconEntries(const std::vector<uint8_t>& ico);

}  // namespace orvix
