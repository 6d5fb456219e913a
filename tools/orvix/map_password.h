#pragma once
// The map stores its password one byte per character in Windows-1251, so a
// password with other characters could never be typed back.

#include <string>

namespace orvix::tool {

// The password in the map's code page; EManifestError listing the
// characters the code page lacks.
std::string MapPassword(const std::string& utf8);

}  // namespace orvix::tool
