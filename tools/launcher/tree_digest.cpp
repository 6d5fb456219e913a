/*
 * Recomputes the digest of a folder on disk and compares it with an expected one. TreeMatches
 * drives the work: Collect walks the tree into a list of TFoundFile records, the list is sorted by
 * path, HashFiles fills in each record's content digest on several threads, and one thread then
 * feeds the records to TTreeHasher in order. The result depends on that order, so the sort must
 * come before the final pass. A failure at any stage makes the answer false.
 */
#include "tools/launcher/tree_digest.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <thread>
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
constexpr int kMaxDepth = 32;

// Collect fills everything but Content, which HashFile sets. HashFile compares Inode and Size with
// the opened file to notice one replaced or resized since the walk.
struct TFoundFile {
  std::string Path;
  ino_t Inode = 0;
  uint32_t Mode = 0;
  uint64_t Size = 0;
  TDigest Content{};
};

// Gathers the regular files below `fd` (which it closes); false on anything
// else, or on an entry that is not this user's alone.
bool Collect(int fd, const std::string& prefix, int depth, std::vector<TFoundFile>& files) {
  DIR* dir = ::fdopendir(fd);
  // fdopendir takes over the descriptor only when it succeeds, so it is closed by hand here and by
  // closedir later on.
  if (!dir) {
    ::close(fd);
    return false;
  }
  bool ok = depth < kMaxDepth;
  while (ok) {
    // readdir returns null both at the end and on an error; only an errno cleared beforehand tells
    // them apart.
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
      files.push_back({prefix + name, st.st_ino, uint32_t(st.st_mode) & kKeptModeBits, uint64_t(st.st_size)});
      ok = files.size() <= kMaxFiles;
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

// The digest of the file's bytes into `file.Content`; false when it is no
// longer the file found, or cannot be read.
bool HashFile(int folderFd, TFoundFile& file) {
  const int fd = ::openat(folderFd, file.Path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_ino == file.Inode &&
            uint64_t(st.st_size) == file.Size && file.Path.size() <= kMaxPathLength;
  THasher hasher;
  std::vector<unsigned char> buffer(1 << 16);
  // A file of 150000 bytes takes at least three reads: 65536, 65536 and 18928. An empty file takes
  // none and gets the digest of no bytes.
  uint64_t left = ok ? file.Size : 0;
  while (ok && left > 0) {
    const ssize_t n = ::read(fd, buffer.data(), size_t(std::min<uint64_t>(left, buffer.size())));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else hasher.Add(buffer.data(), size_t(n)), left -= uint64_t(n);
  }
  ::close(fd);
  file.Content = hasher.Finish();
  return ok;
}

// Hashes every file, on as many threads as there are cores (at most 8):
// the check runs on every start.
bool HashFiles(int folderFd, std::vector<TFoundFile>& files) {
  std::atomic<size_t> next = 0;
  std::atomic<bool> ok = true;
  const auto work = [&] {
    // Each index is handed out once, so no two threads write the same record.
    for (size_t i = next++; i < files.size() && ok; i = next++)
      if (!HashFile(folderFd, files[i])) ok = false;
  };
  // hardware_concurrency may return 0, hence the lower bound. The calling thread works too, so 8
  // means 7 started threads.
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  return ok;
}

}  // namespace

THasher::THasher() { sha256_init(&FContext); }

void THasher::Add(const void* data, size_t size) { sha256_update(&FContext, size, static_cast<const uint8_t*>(data)); }

TDigest THasher::Finish() {
  TDigest digest{};
  sha256_digest(&FContext, digest.size(), digest.data());
  return digest;
}

void TTreeHasher::AddFile(std::string_view path, uint32_t mode, uint64_t size, const TDigest& content) {
  // Little-endian, as the bundle.
  const auto length = uint16_t(path.size());
  // The file type bits drop out here: 0100644 becomes 0644.
  const auto bits = uint32_t(mode & kKeptModeBits);
  FHasher.Add(&length, sizeof length);
  FHasher.Add(path.data(), path.size());
  FHasher.Add(&bits, sizeof bits);
  FHasher.Add(&size, sizeof size);
  FHasher.Add(content.data(), content.size());
}

bool TreeMatches(int folderFd, const TDigest& expected) {
  struct stat st {};
  if (::fstat(folderFd, &st) != 0 || !IsPrivate(st)) return false;
  // Collect closes the descriptor it is given, while HashFiles still needs folderFd.
  const int walk = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  std::vector<TFoundFile> files;
  if (walk < 0 || !Collect(walk, "", 0, files)) return false;
  // readdir promises no order.
  std::sort(files.begin(), files.end(), [](const TFoundFile& a, const TFoundFile& b) { return a.Path < b.Path; });
  if (!HashFiles(folderFd, files)) return false;
  TTreeHasher tree;
  for (const TFoundFile& file : files) tree.AddFile(file.Path, file.Mode, file.Size, file.Content);
  return tree.Finish() == expected;
}

}  // namespace orvix::bundle
