/*
 * Checks a bundle's header and writes the bundled files into a folder. ReadHeader comes first,
 * because unpacking relies on its limits for file count and total size. UnpackBundle then makes a
 * temporary folder, UnpackFiles walks the records in it and CopyOut writes the contents, and the
 * folder gets its final name only after the stream has ended cleanly. Failures travel back as
 * TUnpackError values: a fixed message for damage, a path and the system's reason for the rest.
 */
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
// stream (Error left empty) or a failed write (Error set).
bool CopyOut(TInflatingReader& in, const fs::path& path, uint32_t mode, uint64_t size, TUnpackError& error) {
  // O_EXCL makes a path that occurs twice in the bundle an error instead of overwriting the first
  // file. The mask removes write access for group and others: 0664 becomes 0644.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 0755);
  if (fd < 0) return error = SystemError(path.string()), false;
  std::vector<char> buffer(1 << 16);
  bool ok = true;
  while (ok && size > 0) {
    // A file of 70000 bytes goes through as pieces of 65536 and 4464.
    const size_t piece = size_t(std::min<uint64_t>(size, buffer.size()));
    if (!in.ReadExact(buffer.data(), piece)) {
      ok = false;
      break;
    }
    // write may accept only part of a piece, so the loop continues from `done`; an interrupted
    // call is simply repeated.
    for (size_t done = 0; ok && done < piece;) {
      const ssize_t n = ::write(fd, buffer.data() + done, piece - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) error = SystemError(path.string()), ok = false;
      else done += size_t(n);
    }
    size -= piece;
  }
  // Some file systems report a failed write only on close. An earlier failure keeps its own
  // message.
  if (::close(fd) != 0 && ok) error = SystemError(path.string()), ok = false;
  return ok;
}

TUnpackError UnpackFiles(TInflatingReader& in, const THeader& header, const fs::path& into) {
  // What the remaining files may still take. With UnpackedSize 10, a file of 4 leaves 6; a next
  // size of 7 is refused before anything is written, and 6 brings it to the required 0.
  uint64_t budget = header.UnpackedSize;
  for (uint32_t i = 0; i < header.FileCount; ++i) {
    uint16_t length = 0;
    uint32_t mode = 0;
    uint64_t size = 0;
    std::string path;
    if (!in.ReadExact(&length, sizeof length) || length == 0 || length > MaxPathLength) return Damaged();
    path.resize(length);
    // Checked before joining, because appending an absolute path with `/` would discard `into`
    // altogether.
    if (!in.ReadExact(path.data(), length) || !IsSafeRelativePath(path)) return Damaged();
    if (!in.ReadExact(&mode, sizeof mode) || !in.ReadExact(&size, sizeof size) || size > budget) return Damaged();
    budget -= size;
    const fs::path file = into / path;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) return errno = ec.value(), SystemError(file.parent_path().string());
    TUnpackError error;
    // An empty error from CopyOut means the stream failed, not the disk.
    if (!CopyOut(in, file, mode, size, error)) return error ? error : Damaged();
  }
  if (budget != 0 || !in.AtCleanEnd()) return Damaged();
  return {};
}

}  // namespace

std::optional<THeader> ReadHeader(const TBundleSource& source) {
  TFilePtr f(std::fopen(source.File.c_str(), "rb"));
  THeader header{};
  // The size test also keeps the subtraction of sizeof(THeader) in UnpackBundle from wrapping
  // below zero.
  if (!f || source.Size < sizeof header || fseeko(f.get(), off_t(source.Offset), SEEK_SET) != 0 ||
      std::fread(&header, sizeof header, 1, f.get()) != 1)
    return std::nullopt;
  if (std::memcmp(header.Magic, Magic, sizeof Magic) != 0 || header.Version != FormatVersion ||
      header.FileCount > MaxFiles || header.UnpackedSize > MaxUnpackedSize)
    return std::nullopt;
  return header;
}

TUnpackError UnpackBundle(const TBundleSource& source, const THeader& header, const std::string& target) {
  const fs::path final(target);
  std::error_code ec;
  fs::create_directories(final.parent_path(), ec);
  if (ec) return errno = ec.value(), SystemError(final.parent_path().string());
  // A unique folder beside the target: a second launcher unpacking at the
  // same time, or a copy left by a killed one, never mixes with this one.
  std::string pattern = (final.parent_path() / ("." + final.filename().string() + ".XXXXXX")).string();
  // mkdtemp replaces the X characters inside `pattern` itself, which afterwards holds the real
  // folder name.
  if (!::mkdtemp(pattern.data())) return SystemError(final.parent_path().string());
  const fs::path temporary(pattern);

  TUnpackError error;
  {
    TFilePtr f(std::fopen(source.File.c_str(), "rb"));
    if (!f) {
      error = SystemError(source.File);
    } else {
      TInflatingReader in(f.get(), source.Offset + sizeof(THeader), source.Size - sizeof(THeader));
      error = UnpackFiles(in, header, temporary);
    }
  }
  if (!error && ::rename(temporary.c_str(), final.c_str()) != 0 && !fs::is_directory(final, ec))
    error = SystemError(final.string());
  // After a successful rename nothing is left under this name and the call does nothing; otherwise
  // it clears the partial or surplus copy.
  fs::remove_all(temporary, ec);
  return error;
}

}  // namespace orvix::bundle
