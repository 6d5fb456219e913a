#include "tools/launcher/tree_digest.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/launcher/bundle_format.h"
#include "tools/launcher/cache_folder.h"

namespace orvix::bundle {
namespace {

// A folder this deep is no bundle of ours.
constexpr int MaxDepth = 32;

template <typename T>
void AddValue(TTreeHasher& hasher, T value) {
  hasher.AddBytes(&value, sizeof value);  // little-endian, as the bundle
}

struct TFoundFile {
  std::string Path;
  ino_t Inode = 0;
};

// Gathers the regular files below `fd` (which it closes); false on anything
// else, or on an entry that is not this user's alone.
bool Collect(int fd, const std::string& prefix, int depth, std::vector<TFoundFile>& files) {
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return false;
  }
  bool ok = depth < MaxDepth;
  while (ok) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (!entry) {
      ok = errno == 0;
      break;
    }
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    if (::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !IsPrivate(st)) {
      ok = false;
    } else if (S_ISREG(st.st_mode)) {
      files.push_back({prefix + name, st.st_ino});
      ok = files.size() <= MaxFiles;
    } else if (S_ISDIR(st.st_mode)) {
      const int sub = ::openat(::dirfd(dir), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      ok = sub >= 0 && Collect(sub, prefix + name + "/", depth + 1, files);
    } else {
      ok = false;
    }
  }
  ::closedir(dir);
  return ok;
}

bool HashFile(int folderFd, const TFoundFile& file, TTreeHasher& hasher) {
  const int fd = ::openat(folderFd, file.Path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_ino == file.Inode && file.Path.size() <= MaxPathLength;
  if (ok) hasher.AddFile(file.Path, uint32_t(st.st_mode) & KeptModeBits, uint64_t(st.st_size));
  std::vector<unsigned char> buffer(1 << 16);
  uint64_t left = ok ? uint64_t(st.st_size) : 0;
  while (ok && left > 0) {
    const ssize_t n = ::read(fd, buffer.data(), size_t(std::min<uint64_t>(left, buffer.size())));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else hasher.AddBytes(buffer.data(), size_t(n)), left -= uint64_t(n);
  }
  ::close(fd);
  return ok;
}

}  // namespace

TTreeHasher::TTreeHasher() { sha256_init(&FContext); }

void TTreeHasher::AddFile(std::string_view path, uint32_t mode, uint64_t size) {
  AddValue(*this, uint16_t(path.size()));
  AddBytes(path.data(), path.size());
  AddValue(*this, uint32_t(mode & KeptModeBits));
  AddValue(*this, size);
}

void TTreeHasher::AddBytes(const void* data, size_t size) {
  sha256_update(&FContext, size, static_cast<const uint8_t*>(data));
}

TDigest TTreeHasher::Finish() {
  TDigest digest{};
  sha256_digest(&FContext, digest.size(), digest.data());
  return digest;
}

bool TreeMatches(int folderFd, const TDigest& expected) {
  struct stat st {};
  if (::fstat(folderFd, &st) != 0 || !IsPrivate(st)) return false;
  const int walk = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  std::vector<TFoundFile> files;
  if (walk < 0 || !Collect(walk, "", 0, files)) return false;
  std::sort(files.begin(), files.end(), [](const TFoundFile& a, const TFoundFile& b) { return a.Path < b.Path; });
  TTreeHasher hasher;
  for (const TFoundFile& file : files)
    if (!HashFile(folderFd, file, hasher)) return false;
  return hasher.Finish() == expected;
}

}  // namespace orvix::bundle
