#pragma once
// What a source of `orvix pack` may name before GDAL opens it: GDAL blocks
// for ever opening a FIFO (or a Shapefile whose .dbf is one), and its network
// file systems wait on a server that never answers.

#include <filesystem>
#include <string>

namespace orvix::tool {

// Refuses (EManifestError naming `where`) a local source that is not a
// regular file or a folder of them, a file beside it of the same stem that
// is not regular (the companions GDAL opens with it), any of GDAL's virtual
// file systems but its archives (/vsizip/, /vsigzip/, /vsitar/) over such a
// file, and its network file systems unless `allowNetwork`.
void CheckSourcePath(const std::filesystem::path& path, bool allowNetwork, const std::string& where);

// Whether `path` is read through one of GDAL's network file systems.
bool IsNetworkPath(const std::string& path);

}  // namespace orvix::tool
