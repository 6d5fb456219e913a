#include "viewer/maker_addresses.h"

#include "document/map_maker.h"

// The map's own maker, when the packed viewer carries one; otherwise the
// build's (ORVIX_MAKER_WEB_ADDRESS, ORVIX_MAKER_SUPPORT_MAIL).
namespace orvix {
namespace {

const TMapMaker& OwnMaker() {
  static const TMapMaker maker = ReadOwnMapMaker().value_or(TMapMaker{});
  return maker;
}

}  // namespace

std::string MakerWebAddress() {
  const std::string& own = OwnMaker().WebSite;
  return own.empty() ? ORVIX_MAKER_WEB_ADDRESS : own;
}

std::string MakerSupportMail() {
  const std::string& own = OwnMaker().EMail;
  return own.empty() ? ORVIX_MAKER_SUPPORT_MAIL : own;
}

}  // namespace orvix
