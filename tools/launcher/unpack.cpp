#include "tools/launcher/unpack.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/launcher/inflating_reader.h"
#include "tools/launcher/texts.h"
#include "tools/launcher/tree_digest.h"

namespace fs = std::filesystem;

namespace orvix::bundle {
namespace {

// unique_ptr does not call its deleter for a null pointer, so a failed fopen needs no test here.
struct TFileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using TFilePtr = std::unique_ptr<std::FILE, TFileCloser>;

TUnpackError Damaged() { return {launcher_texts::kDamagedBundle}; }

// Takes the reason from errno, so it belongs right after the failing call. Callers holding an
// error_code copy its value into errno first.
TUnpackError SystemError(const std::string& where) {
  return {std::string(launcher_texts::kCannotUnpack) + " " + where + ": " + std::strerror(errno)};
}

// Writes `size` bytes from the stream into a new file; false on a damaged
// stream (Error left empty) or a failed write (Error set, naming `where`).
bool CopyOut(TInflatingReader& in, const fs::path& path, uint32_t mode, uint64_t size, const std::string& where,
             TUnpackError& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return error = SystemError(where), false;
  // The exact bits, whatever the umask: the copy's digest holds them.
  if (::fchmod(fd, mode & kKeptModeBits) != 0) error = SystemError(where), size = 0;
  std::vector<char> buffer(1 << 16);
  bool ok = true;
  while (ok && size > 0) {
    const size_t piece = size_t(std::min<uint64_t>(size, buffer.size()));
    if (!in.ReadExact(buffer.data(), piece)) {
      ok = false;
      break;
    }
    for (size_t done = 0; ok && done < piece;) {
      const ssize_t n = ::write(fd, buffer.data() + done, piece - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) error = SystemError(where), ok = false;
      else done += size_t(n);
    }
    size -= piece;
  }
  if (::close(fd) != 0 && ok) error = SystemError(where), ok = false;
  return ok && !error;
}

// Makes the folders of `relative` below `into`, private to the user.
bool MakeFolders(const fs::path& into, const fs::path& relative) {
  fs::path at = into;
  for (const fs::path& part : relative) {
    at /= part;
    if (::mkdir(at.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

TUnpackError UnpackFiles(TInflatingReader& in, const THeader& header, const fs::path& into, const std::string& where) {
  uint64_t budget = header.UnpackedSize;
  for (uint32_t i = 0; i < header.FileCount; ++i) {
    uint16_t length = 0;
    uint32_t mode = 0;
    uint64_t size = 0;
    std::string path;
    if (!in.ReadExact(&length, sizeof length) || length == 0 || length > kMaxPathLength) return Damaged();
    path.resize(length);
    if (!in.ReadExact(path.data(), length) || !IsSafeRelativePath(path)) return Damaged();
    if (!in.ReadExact(&mode, sizeof mode) || !in.ReadExact(&size, sizeof size) || size > budget) return Damaged();
    budget -= size;
    if (!MakeFolders(into, fs::path(path).parent_path())) return SystemError(where);
    TUnpackError error;
    if (!CopyOut(in, into / path, mode, size, where, error)) return error ? error : Damaged();
  }
  if (budget != 0 || !in.AtCleanEnd()) return Damaged();
  return {};
}

}  // namespace

std::optional<THeader> ReadHeader(const TBundleSource& source) {
  TFilePtr f(std::fopen(source.File.c_str(), "rb"));
  THeader header{};
  if (!f || source.Size < sizeof header || fseeko(f.get(), off_t(source.Offset), SEEK_SET) != 0 ||
      std::fread(&header, sizeof header, 1, f.get()) != 1)
    return std::nullopt;
  if (std::memcmp(header.Magic, kMagic, sizeof kMagic) != 0 || header.Version != kFormatVersion ||
      header.FileCount > kMaxFiles || header.UnpackedSize > kMaxUnpackedSize)
    return std::nullopt;
  return header;
}

TUnpackError UnpackBundle(const TBundleSource& source, const THeader& header, const std::string& root,
                          const std::string& name) {
  // A unique folder beside the target: a copy left by a killed launcher
  // never mixes with this one (and is removed later, see cache_cleanup.h).
  std::string pattern = root + "/." + name + ".XXXXXX";
  if (!::mkdtemp(pattern.data())) return SystemError(root);
  const fs::path temporary(pattern);

  TUnpackError error;
  {
    TFilePtr f(std::fopen(source.File.c_str(), "rbe"));
    if (!f) {
      error = SystemError(source.File);
    } else {
      TInflatingReader in(f.get(), source.Offset + sizeof(THeader), source.Size - sizeof(THeader));
      error = UnpackFiles(in, header, temporary, root);
    }
  }
  if (!error) {
    // What was written is read back: a copy that would not match its
    // digest at the next start is no use now either.
    TDigest expected;
    std::memcpy(expected.data(), header.TreeDigest, expected.size());
    const int fd = ::open(temporary.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const bool matches = fd >= 0 && TreeMatches(fd, expected);
    if (fd >= 0) ::close(fd);
    if (!matches) error = Damaged();
  }
  const std::string target = root + "/" + name;
  if (!error && ::rename(temporary.c_str(), target.c_str()) != 0) error = SystemError(root);
  std::error_code ec;
  fs::remove_all(temporary, ec);
  return error;
}

}  // namespace orvix::bundle
