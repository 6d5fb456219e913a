#include "document/data_resource.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "base/errors.h"
#include "base/file_stream.h"
#include "base/mapped_file_stream.h"
#include "base/platform.h"
#include "base/stream_io.h"
#include "document/texts.h"

namespace orvix {

std::unique_ptr<TStream> OpenDataResource(const std::string& executable, std::string_view name) {
  const std::optional<TResourceLocation> at = FindAppendedResource(executable, name);
  if (!at) return nullptr;
  if (at->Size > 0)
    if (auto mapped = TMappedFileStream::Open(executable, at->Offset, at->Size)) return mapped;
  return std::make_unique<TFileRegionStream>(executable, at->Offset, at->Size);
}

namespace {

// The file that carries the program's resources. A portable viewer runs from
// an unpacked copy, and its launcher names the outer file in ORVIX_PACKED_FILE.
std::string OwnProgramFile() {
  if (const char* packed = std::getenv("ORVIX_PACKED_FILE"); packed && *packed) return packed;
  return OwnExecutableFile();
}

}  // namespace

std::unique_ptr<TStream> OpenOwnDataResource(std::string_view name) {
  const std::string program = OwnProgramFile();
  // A program that cannot read its own file must not say its map is missing.
  errno = 0;
  std::FILE* readable = OpenFile(program, "rb");
  if (!readable) {
    const int code = errno;
    throw EStreamError(std::string(document_texts::kCannotReadProgram) + "\r(" + std::strerror(code) + ")");
  }
  std::fclose(readable);
  return OpenDataResource(program, name);
}

void WriteResourceTrailer(TStream& out, std::string_view name, uint64_t payloadSize) {
  if (name.size() > kMaxResourceNameLength) throw std::invalid_argument("resource name longer than 255 bytes");
  WriteStreamBuffer(out, name.data(), name.size());
  const uint32_t nameLength = uint32_t(name.size());
  WriteStreamBuffer(out, &nameLength, sizeof nameLength);
  WriteStreamBuffer(out, &payloadSize, sizeof payloadSize);
  WriteStreamBuffer(out, kResourceTrailerMagic.data(), kResourceTrailerMagic.size());
}

}  // namespace orvix
