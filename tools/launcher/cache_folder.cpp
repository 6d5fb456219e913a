/*
 * Finds the user's cache folder and opens it by walking down from "/" one part at a time. Each
 * folder is opened relative to the descriptor of the one before and checked through its own
 * descriptor, so the folder checked is the folder used. Copies inside the root are opened by the
 * same rules. Failures become ECacheFolder with a message for the user, except a missing copy,
 * which gives an empty descriptor.
 */
#include "tools/launcher/cache_folder.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/launcher/texts.h"

namespace orvix::bundle {
namespace {

constexpr const char* kRootName = "orvix-viewer";
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

bool IsAbsolute(const char* path) { return path && *path == '/'; }

// The home folder of the password file's entry. Read directly: a static
// program cannot load the system's name services.
std::string HomeOfPasswordFile() {
  std::FILE* file = std::fopen("/etc/passwd", "re");
  if (!file) return {};
  std::string home;
  // The first entry with this user's number decides; if its home is not absolute, the result stays
  // empty and the caller reports that there is no home.
  while (const passwd* entry = ::fgetpwent(file))
    if (entry->pw_uid == ::getuid()) {
      if (IsAbsolute(entry->pw_dir)) home = entry->pw_dir;
      break;
    }
  std::fclose(file);
  return home;
}

[[noreturn]] void Unsafe(const std::string& path) {
  throw ECacheFolder(std::string(launcher_texts::kUnsafeCache) + " «" + path + "»");
}

// The reason is taken from errno, so call this straight after the failed call, before another one
// can change it.
[[noreturn]] void Unusable(const std::string& path) {
  throw ECacheFolder(std::string(launcher_texts::kCannotUseCache) + " «" + path + "»: " + std::strerror(errno));
}

// A folder above the cache: another user may own none of them, and may
// write into one only where the sticky bit keeps them from renaming ours.
bool IsSafeAbove(const struct stat& st) {
  if (!S_ISDIR(st.st_mode) || (st.st_uid != 0 && st.st_uid != ::getuid())) return false;
  // Mode 0755 passes and so does 1777 through its sticky bit, but 0775 is refused because the
  // group may write.
  return (st.st_mode & 022) == 0 || (st.st_mode & S_ISVTX) != 0;
}

// Empty pieces are dropped, so "/var//cache/" gives "var" and "cache".
std::vector<std::string> Parts(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Opens `name` in `at`, making it (mode 0700) when it is missing.
TFd OpenOrMake(int at, const std::string& name, const std::string& path) {
  TFd fd(::openat(at, name.c_str(), kFolderFlags));
  if (!fd && errno == ENOENT) {
    // EEXIST means that another process made the folder since the first attempt. That is no error:
    // it is opened with the same flags and the caller checks its owner and mode.
    if (::mkdirat(at, name.c_str(), 0700) != 0 && errno != EEXIST) Unusable(path);
    fd = TFd(::openat(at, name.c_str(), kFolderFlags));
  }
  // With these flags a symbolic link or a plain file in the folder's place fails with one of these
  // two codes, which is reported as unsafe rather than as a system error.
  if (!fd && (errno == ELOOP || errno == ENOTDIR)) Unsafe(path);
  if (!fd) Unusable(path);
  return fd;
}

}  // namespace

TFd& TFd::operator=(TFd&& other) noexcept {
  // Without this test a self-assignment would close the descriptor and then keep its number.
  if (this != &other) {
    if (FFd >= 0) ::close(FFd);
    FFd = other.Release();
  }
  return *this;
}

TFd::~TFd() {
  if (FFd >= 0) ::close(FFd);
}

int TFd::Release() {
  const int fd = FFd;
  FFd = -1;
  return fd;
}

bool IsPrivate(const struct stat& st) { return st.st_uid == ::getuid() && (st.st_mode & 022) == 0; }

std::string CacheParent() {
  // An unset, empty or relative value is passed over, and HOME is tried next.
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); IsAbsolute(cache)) return cache;
  std::string home;
  if (const char* variable = std::getenv("HOME"); IsAbsolute(variable)) home = variable;
  else home = HomeOfPasswordFile();
  if (home.empty()) throw ECacheFolder(launcher_texts::kNoHome);
  return home + "/.cache";
}

TFd OpenCacheRoot(const std::string& parent, std::string& path) {
  // Links above the cache are the system's or the user's own: resolve them
  // once, then walk the result following none.
  std::string resolved = parent;
  // This fails when the parent does not exist yet, as on a first start without .cache. The path is
  // then walked as given, and a link in it is refused.
  if (char* real = ::realpath(parent.c_str(), nullptr)) {
    resolved = real;
    std::free(real);
  }
  path = "/";
  TFd at(::open("/", kFolderFlags));
  if (!at) Unusable(path);
  std::vector<std::string> parts = Parts(resolved);
  parts.push_back(kRootName);
  for (size_t i = 0; i < parts.size(); ++i) {
    path += (path.size() > 1 ? "/" : "") + parts[i];
    TFd next = OpenOrMake(at.Get(), parts[i], path);
    struct stat st {};
    if (::fstat(next.Get(), &st) != 0) Unusable(path);
    const bool last = i + 1 == parts.size();
    // Only the last part, the cache root itself, must be the user's own; those above it may belong
    // to root, as /home usually does.
    if (last ? !IsPrivate(st) : !IsSafeAbove(st)) Unsafe(path);
    at = std::move(next);
  }
  return at;
}

TFd OpenOwnFolder(int rootFd, const std::string& rootPath, const std::string& name, bool inherited) {
  const std::string path = rootPath + "/" + name;
  // Without O_CLOEXEC the descriptor survives execv, and with it a lock taken on it, so the copy
  // stays held while the viewer runs.
  TFd fd(::openat(rootFd, name.c_str(), (kFolderFlags & ~(inherited ? O_CLOEXEC : 0))));
  if (!fd && errno == ENOENT) return fd;
  if (!fd && (errno == ELOOP || errno == ENOTDIR)) Unsafe(path);
  if (!fd) Unusable(path);
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) Unusable(path);
  if (!IsPrivate(st)) Unsafe(path);
  return fd;
}

}  // namespace orvix::bundle
