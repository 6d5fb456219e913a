#pragma once
// A layer picture for the web page, played by the project's EMF player.

#include "tools/orvix/web_payload.h"

namespace orvix {
class TMapViewerLayer;
}

namespace orvix::tool {

// The layer's picture as SVG, played into the aspect of its extent; no
// picture (empty Format) when the layer has none, its extent is empty or the
// picture is damaged (then `error` says why). Needs a GUI application.
TWebPicture LayerWebPicture(const TMapViewerLayer& layer, std::string& error);

}  // namespace orvix::tool
