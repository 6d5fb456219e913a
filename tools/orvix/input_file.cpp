/*
 * Reads regular files whole and keeps one process-wide list of device and inode pairs for the
 * files read or remembered. ReadInputFile opens the path, checks type and size on that descriptor,
 * reads, and registers the file last; the two Remember functions register files that other readers
 * open. A caller can match InputFilesRead against IdentityOf another path to see whether both name
 * the same file.
 */
#include "tools/orvix/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/orvix/manifest.h"
#include "tools/orvix/pack_texts.h"

namespace orvix::tool {
namespace {

std::vector<TFileIdentity>& Registry() {
  static std::vector<TFileIdentity> files;
  return files;
}

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& reason) {
  throw EManifestError(std::string(pack_texts::kCannotRead) + " " + file.string() + ": " + reason);
}

// Closes the descriptor on every way out.
struct TDescriptor {
  int Fd;
  ~TDescriptor() {
    if (Fd >= 0) ::close(Fd);
  }
};

}  // namespace

std::string ReadInputFile(const std::filesystem::path& file, size_t maxBytes) {
  // Non-blocking: opening a FIFO must not wait for a writer before the type
  // check refuses it.
  const TDescriptor in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (in.Fd < 0) Fail(file, std::strerror(errno));
  struct stat st{};
  if (::fstat(in.Fd, &st) != 0) Fail(file, std::strerror(errno));
  if (!S_ISREG(st.st_mode)) Fail(file, pack_texts::kNotRegularFile);
  if (uint64_t(st.st_size) > maxBytes) {
    std::string reason = pack_texts::kFileTooLarge;
    Fail(file, reason.replace(reason.find("%s"), 2, std::to_string(maxBytes)));
  }
  std::string bytes(size_t(st.st_size), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    // A read may return fewer bytes than asked for, so each pass continues at `done`.
    const ssize_t n = ::read(in.Fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(file, std::strerror(errno));
    if (n == 0) break;  // shrank while read: take what is there
    done += size_t(n);
  }
  // Bytes added to the file after fstat are not read, so the result keeps within `maxBytes` even
  // when the file grows.
  bytes.resize(done);
  // The identity comes from the open descriptor, so it belongs to the file whose bytes are
  // returned even if the path was replaced meanwhile.
  Registry().push_back({st.st_dev, st.st_ino});
  return bytes;
}

void RememberInputFile(const std::filesystem::path& file) {
  struct stat st{};
  if (::stat(file.c_str(), &st) != 0) return;  // the reader says that it is missing
  if (!S_ISREG(st.st_mode)) Fail(file, pack_texts::kNotRegularFile);
  Registry().push_back({st.st_dev, st.st_ino});
}

void RememberOpenedFile(const std::filesystem::path& file) {
  if (const auto identity = IdentityOf(file)) Registry().push_back(*identity);
}

const std::vector<TFileIdentity>& InputFilesRead() { return Registry(); }

std::optional<TFileIdentity> IdentityOf(const std::filesystem::path& file) {
  struct stat st{};
  if (::stat(file.c_str(), &st) != 0) return std::nullopt;
  return TFileIdentity{st.st_dev, st.st_ino};
}

}  // namespace orvix::tool
