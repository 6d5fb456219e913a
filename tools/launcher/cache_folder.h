#pragma once
// The user's folder of unpacked viewers, opened so that another user can
// neither have put anything into it nor change it while it is used: every
// folder on the way is checked after opening, and nothing is followed.

#include <stdexcept>
#include <string>

#include <sys/stat.h>

namespace orvix::bundle {

// Why the cache cannot be used; the message is the user's.
class ECacheFolder : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// An open file descriptor, closed with the object.
class TFd {
public:
  TFd() = default;
  explicit TFd(int fd) : FFd(fd) {}
  TFd(TFd&& other) noexcept : FFd(other.Release()) {}
  TFd& operator=(TFd&& other) noexcept;
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  ~TFd();
  int Get() const { return FFd; }
  explicit operator bool() const { return FFd >= 0; }
  int Release();

private:
  int FFd = -1;
};

// The folder the cache goes into: $XDG_CACHE_HOME when absolute, else the
// home folder's .cache (HOME when absolute, else the user's entry in the
// password file). Throws when there is none: a shared folder is no fallback.
std::string CacheParent();

// Opens PARENT/orvix-viewer, creating what is missing with mode 0700, and
// sets `path` to its name. The folders above it must belong to root or to
// this user and be writable by nobody else unless sticky; it must be this
// user's, writable by nobody else, and no symbolic link.
TFd OpenCacheRoot(const std::string& parent, std::string& path);

// Opens the folder `name` of the cache root as one of ours, or gives an
// empty descriptor when there is none. `inherited` keeps it open in the
// program the launcher starts. Throws when it is a link, not a folder, or
// not this user's alone.
TFd OpenOwnFolder(int rootFd, const std::string& rootPath, const std::string& name, bool inherited = false);

// Whether `st` is this user's and writable by nobody else.
bool IsPrivate(const struct stat& st);

}  // namespace orvix::bundle
