#include "tools/launcher/cache_copy.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/launcher/cache_cleanup.h"
#include "tools/launcher/texts.h"
#include "tools/launcher/tree_digest.h"

namespace orvix::bundle {
namespace {

std::string KeyName(uint64_t key) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(key));
  return text;
}

// The copy `name`, held, when it is there, still linked, and whole.
TFd HoldIfWhole(int rootFd, const std::string& rootPath, const std::string& name, const TDigest& expected) {
  TFd fd = OpenOwnFolder(rootFd, rootPath, name, true);
  if (!fd || ::flock(fd.Get(), LOCK_SH) != 0) return {};
  // Another launcher may have removed it between the opening and the lock.
  struct stat held {}, named {};
  if (::fstat(fd.Get(), &held) != 0 || ::fstatat(rootFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
      held.st_ino != named.st_ino || held.st_dev != named.st_dev)
    return {};
  if (!TreeMatches(fd.Get(), expected)) return {};
  return fd;
}

// Moves a damaged copy out of the way; it is removed once no viewer runs
// from it.
void MoveAside(const std::string& rootPath, const std::string& name) {
  const std::string path = rootPath + "/" + name;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return;
  std::string aside = rootPath + "/." + name + ".XXXXXX";
  if (!::mkdtemp(aside.data()) || ::rename(path.c_str(), aside.c_str()) != 0)
    throw ECacheFolder(std::string(launcher_texts::kCannotUnpack) + " " + rootPath + ": " + std::strerror(errno));
}

}  // namespace

TCopy PrepareCopy(const TBundleSource& source, const THeader& header) {
  TCopy copy;
  std::string rootPath;
  const TFd root = OpenCacheRoot(CacheParent(), rootPath);
  const std::string name = KeyName(header.Key);
  copy.Path = rootPath + "/" + name;
  TDigest expected;
  std::memcpy(expected.data(), header.TreeDigest, expected.size());

  copy.Held = HoldIfWhole(root.Get(), rootPath, name, expected);
  if (!copy.Held) {
    // One launcher at a time mends the copy; the others wait and find it whole.
    if (::flock(root.Get(), LOCK_EX) != 0) throw ECacheFolder(launcher_texts::kCannotUseCache + (" " + rootPath));
    copy.Held = HoldIfWhole(root.Get(), rootPath, name, expected);
    if (!copy.Held) {
      MoveAside(rootPath, name);
      if (const TUnpackError error = UnpackBundle(source, header, rootPath, name)) throw ECacheFolder(error.Message);
      copy.Held = HoldIfWhole(root.Get(), rootPath, name, expected);
    }
    ::flock(root.Get(), LOCK_UN);
    if (!copy.Held) throw ECacheFolder(launcher_texts::kDamagedBundle);
  }
  RemoveUnusedCopies(root.Get(), rootPath, name);
  return copy;
}

}  // namespace orvix::bundle
