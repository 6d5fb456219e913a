#pragma once
// Unpacking a bundle into the user's cache folder, all or nothing.

#include <cstdint>
#include <optional>
#include <string>

#include "tools/launcher/bundle_format.h"

namespace orvix::bundle {

// Where the bundle lies in the launcher's file.
struct TBundleSource {
  std::string File;
  uint64_t Offset = 0;
  uint64_t Size = 0;
};

// The bundle's header, when it has a valid one.
std::optional<THeader> ReadHeader(const TBundleSource& source);

// Why an unpacking failed; empty Message when it succeeded.
struct TUnpackError {
  std::string Message;
  explicit operator bool() const { return !Message.empty(); }
};

// Unpacks the files into a new folder in the cache folder `root` and
// renames it to `name` once complete and matching the header's digest, so
// that the copy exists only whole. The caller holds the cache's lock and
// has moved any earlier copy of that name away.
TUnpackError UnpackBundle(const TBundleSource& source, const THeader& header, const std::string& root,
                          const std::string& name);

}  // namespace orvix::bundle
