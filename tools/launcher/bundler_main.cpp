// orvix-bundler: makes the portable viewer, the launcher followed by the bundle
// of a folder's files (see bundle_format.h).
//   orvix-bundler LAUNCHER FOLDER OUTPUT
// The output appears whole or not at all.

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <libdeflate.h>

#include "base/file_stream.h"
#include "base/stream_io.h"
#include "document/data_resource.h"
#include "tools/launcher/bundle_format.h"
#include "tools/launcher/tree_digest.h"

namespace fs = std::filesystem;
using namespace orvix;

namespace {

using TBytes = std::vector<unsigned char>;

// The type of the argument sets the width of the field, so callers cast to the exact type the
// layout names. The bytes go out in the host's order, which matches the format on a little-endian
// machine: uint16_t(5) becomes 05 00.
template <typename T>
void Append(TBytes& out, const T& value) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
  out.insert(out.end(), bytes, bytes + sizeof value);
}

TBytes ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return TBytes(std::istreambuf_iterator<char>(in), {});
}

// Every regular file below `folder`, in byte order of the paths, so that the
// same files always give the same bundle, key and digest.
std::vector<fs::path> ListFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  // A link to a regular file counts as one and is stored with its target's contents, but linked
  // folders are not entered. Folders get no entry, so an empty one leaves no trace in the bundle.
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), folder));
  // The strings are compared because fs::path orders part by part. As bytes "a-b/x" comes before
  // "a/x", since '-' is less than '/'; as paths the order would be the reverse.
  std::sort(files.begin(), files.end(),
            [](const fs::path& a, const fs::path& b) { return a.generic_string() < b.generic_string(); });
  return files;
}

// Builds the plain stream and, in the same pass, the header's UnpackedSize and TreeDigest. The
// size is added up in place, so the header must come in zeroed.
TBytes Serialise(const fs::path& folder, const std::vector<fs::path>& files, bundle::THeader& header) {
  TBytes out;
  bundle::TTreeHasher digest;
  for (const fs::path& name : files) {
    const std::string path = name.generic_string();
    // The length has to be checked before the cast to uint16_t below, which would silently shorten
    // a larger value.
    if (!bundle::IsSafeRelativePath(path) || path.size() > bundle::kMaxPathLength)
      throw std::runtime_error("unusable file name " + path);
    const TBytes data = ReadWhole(folder / name);
    const auto permissions = uint32_t(fs::status(folder / name).permissions() & fs::perms::mask);
    Append(out, uint16_t(path.size()));
    out.insert(out.end(), path.begin(), path.end());
    Append(out, permissions);
    Append(out, uint64_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    header.UnpackedSize += data.size();
    bundle::THasher content;
    content.Add(data.data(), data.size());
    digest.AddFile(path, permissions, data.size(), content.Finish());
  }
  const bundle::TDigest tree = digest.Finish();
  std::memcpy(header.TreeDigest, tree.data(), tree.size());
  return out;
}

// The output buffer starts at the largest size this input can need and is cut to the real size
// afterwards.
TBytes Compress(const TBytes& plain) {
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(9);
  TBytes packed(libdeflate_zlib_compress_bound(compressor, plain.size()));
  const size_t size = libdeflate_zlib_compress(compressor, plain.data(), plain.size(), packed.data(), packed.size());
  libdeflate_free_compressor(compressor);
  if (size == 0) throw std::runtime_error("compression failed");
  packed.resize(size);
  return packed;
}

void WriteBundle(const fs::path& launcher, const fs::path& folder, const fs::path& output) {
  const std::vector<fs::path> files = ListFiles(folder);
  bundle::THeader header{};
  std::memcpy(header.Magic, bundle::kMagic, sizeof header.Magic);
  header.Version = bundle::kFormatVersion;
  header.FileCount = uint32_t(files.size());
  // Serialise fills in part of the header as it runs, and the key needs the compressed bytes, so
  // the header is complete only after the next statement and is written after that.
  const TBytes packed = Compress(Serialise(folder, files, header));
  header.Key = bundle::HashBytes(bundle::kHashSeed, packed.data(), packed.size());

  // The temporary file lies beside the output, thus normally on the same file system, where the
  // rename replaces an older output in one step.
  const fs::path temporary = output.string() + ".part";
  {
    TFileWriteStream out(temporary.string());
    const TBytes program = ReadWhole(launcher);
    WriteStreamBuffer(out, program.data(), program.size());
    WriteStreamBuffer(out, &header, sizeof header);
    WriteStreamBuffer(out, packed.data(), packed.size());
    // The size covers the header and the stream but not the launcher before them: the packed
    // header takes 64 bytes, so 1000 compressed bytes give 1064.
    WriteResourceTrailer(out, bundle::kBundleResourceName, sizeof header + packed.size());
    out.Close();
  }
  // The result is itself a program to be started, hence mode 0755. It is set before the rename, so
  // the file never bears its final name without it.
  fs::permissions(temporary, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
  fs::rename(temporary, output);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: orvix-bundler LAUNCHER FOLDER OUTPUT\n";
    return 2;
  }
  try {
    WriteBundle(argv[1], argv[2], argv[3]);
  } catch (const std::exception& e) {
    // The error code form does not throw when the partial file was never made, so the first error
    // is still the one reported.
    std::error_code ec;
    fs::remove(std::string(argv[3]) + ".part", ec);
    std::cerr << "orvix-bundler: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
