#pragma once
// Who made a map: the web site and mail address the about window offers its
// receiver. The map's own format has no place for them, so a packed viewer
// carries them as a small resource of their own after the map; a viewer
// without one offers the addresses it was built with.

#include <optional>
#include <string>
#include <string_view>

namespace orvix {

inline constexpr std::string_view kMapMakerResourceName = "ORVIX_MAP_MAKER";
// A longer resource is no maker's record; it is not read.
inline constexpr size_t kMaxMapMakerBytes = 4096;

// UTF-8; empty when not given.
struct TMapMaker {
  std::string WebSite;
  std::string EMail;
  bool Empty() const { return WebSite.empty() && EMail.empty(); }
};

// An http or https address without spaces or control characters, at most
// 1024 bytes: what may be handed to the browser.
bool IsWebAddress(std::string_view text);
// local@domain without spaces, control characters or anything that would
// change a mailto: address ("?", "&", ":", "/"), at most 254 bytes.
bool IsMailAddress(std::string_view text);

// The resource's text: "website=…" and "email=…" lines.
std::string FormatMapMaker(const TMapMaker& maker);
// What FormatMapMaker wrote; a value that is not a valid address is dropped.
TMapMaker ParseMapMaker(std::string_view text);

// The maker record a packed viewer carries; nothing when it has none (or
// when the file cannot be read).
std::optional<TMapMaker> ReadMapMaker(const std::string& executable);
// The same for the running program.
std::optional<TMapMaker> ReadOwnMapMaker();

}  // namespace orvix
