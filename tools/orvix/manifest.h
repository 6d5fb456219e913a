#pragma once
// The JSON manifest that describes a map for `orvix pack`.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/map_crs_record.h"
#include "document/layer_roles.h"
#include "document/map_maker.h"
#include "document/map_viewer_data.h"

namespace orvix::tool {

// A manifest or one of its source files is wrong; the message says where (UTF-8).
class EManifestError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Builds the document a manifest describes. Relative paths are relative to
// the manifest's folder. Warnings (such as objects without text) are added
// to `warnings`. The maker's addresses, which the document has no place for,
// go to `maker` when given, the map's coordinate system to `crs`, and which
// layers are scale bands' layers of which layer to `roles`.
void LoadManifest(const std::filesystem::path& manifest, TMapViewerData& document, std::vector<std::string>& warnings,
                  TMapMaker* maker = nullptr, std::optional<TMapCrs>* crs = nullptr, TLayerRoles* roles = nullptr);

// Reads a whole file; EManifestError naming it when that fails.
std::string ReadWholeFile(const std::filesystem::path& file);

}  // namespace orvix::tool
