#include "document/data_resource.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "document/errors.h"
#include "document/file_stream.h"
#include "document/mapped_file_stream.h"
#include "document/stream_io.h"
#include "document/texts.h"

namespace orvix {
namespace {

// Trailer at the very end of the file, after the payload:
//   name bytes, name length (uint32), payload size (uint64), magic (8 bytes).
constexpr std::array<char, 8> kMagic = {'O', 'R', 'V', 'X', 'R', 'S', 'R', 'C'};
constexpr uint64_t kFixedTrailer = 4 + 8 + kMagic.size();
constexpr uint32_t kMaxNameLength = 255;
// Several resources may follow one another; a damaged chain is not followed far.
constexpr int kMaxResources = 64;

bool ReadAt(std::FILE* f, uint64_t offset, void* buffer, size_t count) {
  return fseeko(f, off_t(offset), SEEK_SET) == 0 && std::fread(buffer, 1, count, f) == count;
}

}  // namespace

std::optional<TResourceLocation> FindAppendedResource(const std::string& file, std::string_view name) {
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return std::nullopt;
  std::optional<TResourceLocation> found;
  if (fseeko(f, 0, SEEK_END) == 0) {
    uint64_t end = uint64_t(std::max<off_t>(ftello(f), 0));
    for (int i = 0; i < kMaxResources && end >= kFixedTrailer; ++i) {
      uint8_t fixed[kFixedTrailer];
      if (!ReadAt(f, end - kFixedTrailer, fixed, sizeof fixed) ||
          std::memcmp(fixed + 12, kMagic.data(), kMagic.size()) != 0)
        break;
      uint32_t nameLength;
      uint64_t size;
      std::memcpy(&nameLength, fixed, 4);
      std::memcpy(&size, fixed + 4, 8);
      const uint64_t trailer = kFixedTrailer + nameLength;
      if (nameLength > kMaxNameLength || trailer > end || size > end - trailer) break;
      std::string stored(nameLength, '\0');
      if (!ReadAt(f, end - trailer, stored.data(), nameLength)) break;
      const uint64_t payload = end - trailer - size;
      if (stored == name) {
        found = TResourceLocation{payload, size};
        break;
      }
      end = payload;
    }
  }
  std::fclose(f);
  return found;
}

std::unique_ptr<TStream> OpenDataResource(const std::string& executable, std::string_view name) {
  const std::optional<TResourceLocation> at = FindAppendedResource(executable, name);
  if (!at) return nullptr;
  if (at->Size > 0)
    if (auto mapped = TMappedFileStream::Open(executable, at->Offset, at->Size)) return mapped;
  return std::make_unique<TFileRegionStream>(executable, at->Offset, at->Size);
}

namespace {

// The file of the running program. Started through the dynamic loader
// ("ld.so PROGRAM"), the kernel's link names the loader; the program is the
// one the loader was given, which it leaves as argv[0].
std::string OwnProgramFile() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && self.filename().string().starts_with("ld-linux") && program_invocation_name && *program_invocation_name)
    return program_invocation_name;
  return "/proc/self/exe";
}

}  // namespace

std::unique_ptr<TStream> OpenOwnDataResource(std::string_view name) {
  const std::string program = OwnProgramFile();
  // A program that cannot read its own file must not say its map is missing.
  if (::access(program.c_str(), R_OK) != 0) {
    const int code = errno;
    throw EStreamError(std::string(document_texts::kCannotReadProgram) + "\r(" + std::strerror(code) + ")");
  }
  return OpenDataResource(program, name);
}

void WriteResourceTrailer(TStream& out, std::string_view name, uint64_t payloadSize) {
  if (name.size() > kMaxNameLength) throw std::invalid_argument("resource name longer than 255 bytes");
  WriteStreamBuffer(out, name.data(), name.size());
  const uint32_t nameLength = uint32_t(name.size());
  WriteStreamBuffer(out, &nameLength, sizeof nameLength);
  WriteStreamBuffer(out, &payloadSize, sizeof payloadSize);
  WriteStreamBuffer(out, kMagic.data(), kMagic.size());
}

}  // namespace orvix
