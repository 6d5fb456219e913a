#pragma once
// Named data resources carried by an executable. On Linux a resource is
// appended to the executable file (see appended_resource.h), so the file
// stays a valid program (stripping it removes the resources). A Windows build
// would read real resources instead; only this interface is used by the viewer.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/stream.h"
#include "document/appended_resource.h"

namespace orvix {

// The resource holding the packed map inside the viewer.
inline constexpr std::string_view kViewerDataResourceName = "ORVIX_VIEWER_DATA";

// Opens a resource of an executable as a stream; null when there is none.
std::unique_ptr<TStream> OpenDataResource(const std::string& executable, std::string_view name);

// Opens a resource of the running program; null when there is none. A
// portable viewer runs from an unpacked copy, and its launcher names the file
// that carries the resources in ORVIX_PACKED_FILE.
std::unique_ptr<TStream> OpenOwnDataResource(std::string_view name);

// Writes the trailer that follows a payload of `payloadSize` bytes just
// written to `out`, which makes it the resource `name`.
void WriteResourceTrailer(TStream& out, std::string_view name, uint64_t payloadSize);

}  // namespace orvix
