#pragma once
// Texts on their way into a packed map: the map stream gets the best
// Windows-1251 form of each, and the exact UTF-8 text is kept beside the
// stream (the document's FullTexts) wherever that form is not exact.

#include <string>
#include <string_view>

#include "base/stream.h"
#include "document/full_texts.h"
#include "document/layer_roles.h"
#include "document/map_viewer_data.h"

namespace orvix::tool {

// Blanks and control characters around a text go, as the document drops
// them from its object texts.
std::string_view TrimmedText(std::string_view utf8);

// The stream's form of `utf8`; the exact text goes to the document's full
// texts under `key` when that form loses anything.
std::string StreamText(TMapViewerData& document, TTextKey key, std::string_view utf8);

// The Russian account of the texts kept in full, with the first few of
// them; empty when there are none. `kept`: they go into the output. Band
// layers (`roles`) are not counted.
std::string FullTextsReport(const TMapViewerData& document, bool kept, const TLayerRoles& roles);

// The full-text resource's bytes; empty when there are no full texts.
// EManifestError when they would be too large for a reader to accept.
std::string FullTextsResource(const TMapViewerData& document);

}  // namespace orvix::tool
