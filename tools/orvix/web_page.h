#pragma once
// The exported page: the bundled script and style built from web/ and
// compiled into the tool, around the map's data.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/orvix/web_crypt.h"

namespace orvix::tool {

// Whether this build carries the page (it needs node at build time).
bool HaveWebPage();

// The whole HTML file. `data` is the zlib-compressed payload, or, with
// `sealed`, what SealWithPassword made of it; `title` (UTF-8) names the
// page of an open map only, so that a sealed one shows nothing.
std::string WebPageHtml(const std::vector<uint8_t>& data, const std::optional<TSealedData>& sealed,
                        std::string_view title);

}  // namespace orvix::tool
