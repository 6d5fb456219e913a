#include "document/data_resource.h"

#include <cstdlib>
#include <stdexcept>

#include "document/errors.h"
#include "document/file_stream.h"
#include "document/mapped_file_stream.h"
#include "document/stream_io.h"

namespace orvix {

std::unique_ptr<TStream> OpenDataResource(const std::string& executable, std::string_view name) {
  const std::optional<TResourceLocation> at = FindAppendedResource(executable, name);
  if (!at) return nullptr;
  if (at->Size > 0)
    if (auto mapped = TMappedFileStream::Open(executable, at->Offset, at->Size)) return mapped;
  return std::make_unique<TFileRegionStream>(executable, at->Offset, at->Size);
}

std::unique_ptr<TStream> OpenOwnDataResource(std::string_view name) {
  const char* packed = std::getenv("ORVIX_PACKED_FILE");
  return OpenDataResource(packed && *packed ? packed : "/proc/self/exe", name);
}

void WriteResourceTrailer(TStream& out, std::string_view name, uint64_t payloadSize) {
  if (name.size() > MaxResourceNameLength) throw std::invalid_argument("resource name longer than 255 bytes");
  WriteStreamBuffer(out, name.data(), name.size());
  const uint32_t nameLength = uint32_t(name.size());
  WriteStreamBuffer(out, &nameLength, sizeof nameLength);
  WriteStreamBuffer(out, &payloadSize, sizeof payloadSize);
  WriteStreamBuffer(out, ResourceTrailerMagic.data(), ResourceTrailerMagic.size());
}

}  // namespace orvix
