#pragma once

#include <string>

namespace orvix {

// The web site of the map's maker as the packed viewer carries it, or the
// one chosen when the program was built.
std::string MakerWebAddress();

// The maker's mail address, from the packed viewer or the build.
std::string MakerSupportMail();

}  // namespace orvix
