#include "viewer/maker_addresses.h"

// Both come from the build (ORVIX_MAKER_WEB_ADDRESS, ORVIX_MAKER_SUPPORT_MAIL).
namespace orvix {

std::string MakerWebAddress() { return ORVIX_MAKER_WEB_ADDRESS; }

std::string MakerSupportMail() { return ORVIX_MAKER_SUPPORT_MAIL; }

}  // namespace orvix
