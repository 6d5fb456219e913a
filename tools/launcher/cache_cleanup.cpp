/*
 * Sweeps the cache root for folders named like unpacked copies and deletes those not in use. Two
 * levels of locks guard this: the root's lock keeps launchers from sweeping while another unpacks,
 * and an exclusive lock on each copy shows that no viewer holds it. Neither lock is waited for, so
 * a busy root or copy is left for a later start.
 */
#include "tools/launcher/cache_cleanup.h"

#include <cctype>
#include <filesystem>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/launcher/cache_folder.h"

namespace orvix::bundle {
namespace {

constexpr size_t kKeyLength = 16;

// Capitals are refused because keys are printed in lower case: "00000000000000ab" passes,
// "00000000000000AB" does not.
bool IsKey(const std::string& text) {
  if (text.size() != kKeyLength) return false;
  for (const char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c))) return false;
  return true;
}

std::vector<std::string> Entries(int rootFd) {
  std::vector<std::string> names;
  // Opening "." gives a descriptor of its own, which closedir may close while rootFd stays open
  // with its lock.
  const int fd = ::openat(rootFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
  if (!dir) {
    if (fd >= 0) ::close(fd);
    return names;
  }
  while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
  ::closedir(dir);
  return names;
}

// Removes the copy when nobody holds it; a copy that is not ours alone, or
// not a folder, stays as it is.
void RemoveIfUnused(int rootFd, const std::string& rootPath, const std::string& name) {
  TFd fd(::openat(rootFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat st {};
  if (!fd || ::fstat(fd.Get(), &st) != 0 || !IsPrivate(st)) return;
  // A running viewer's shared lock makes this fail at once. When it succeeds, the lock lasts until
  // fd closes on return, after the removal.
  if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) return;
  std::error_code ec;
  std::filesystem::remove_all(rootPath + "/" + name, ec);
}

}  // namespace

bool IsCopyName(const std::string& name) {
  // The hidden form below is 24 characters long: a dot, 16 of key, a dot and six random ones.
  if (IsKey(name)) return true;
  // ".KEY.XXXXXX", as mkdtemp makes them.
  return name.size() == 1 + kKeyLength + 7 && name[0] == '.' && IsKey(name.substr(1, kKeyLength)) &&
         name[1 + kKeyLength] == '.';
}

void RemoveUnusedCopies(int rootFd, const std::string& rootPath, const std::string& keep) {
  if (::flock(rootFd, LOCK_EX | LOCK_NB) != 0) return;
  for (const std::string& name : Entries(rootFd))
    if (name != keep && IsCopyName(name)) RemoveIfUnused(rootFd, rootPath, name);
  ::flock(rootFd, LOCK_UN);
}

}  // namespace orvix::bundle
