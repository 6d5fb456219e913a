#pragma once

#include <string>

namespace orvix {

/// The maker's web site, chosen when the program is built.
std::string MakerWebAddress();

/// The maker's support mail address, chosen when the program is built.
std::string MakerSupportMail();

}  // namespace orvix
