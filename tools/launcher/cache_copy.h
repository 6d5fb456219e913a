#pragma once
// Finds the unpacked copy of this launcher's bundle in the user's cache,
// whole and matching its digest, or unpacks it anew.

#include <string>

#include "tools/launcher/cache_folder.h"
#include "tools/launcher/unpack.h"

namespace orvix::bundle {

struct TCopy {
  std::string Path;
  // The copy's folder, locked shared and left open for the program the
  // launcher starts, so that no other launcher removes the copy under it.
  TFd Held;
};

// Throws ECacheFolder when the cache is unsafe or the copy cannot be made.
TCopy PrepareCopy(const TBundleSource& source, const THeader& header);

}  // namespace orvix::bundle
