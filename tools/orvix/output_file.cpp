#include "tools/orvix/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/file_stream.h"
#include "tools/orvix/manifest.h"
#include "tools/orvix/pack_texts.h"

namespace orvix::tool {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const fs::path& output, const std::string& reason) {
  throw EManifestError(std::string(pack_texts::kCannotWrite) + " " + output.string() + ": " + reason);
}

// Protected by its mode: nobody may write it, or this user may not.
bool IsReadOnly(const fs::path& output, const struct stat& st) {
  return (st.st_mode & 0222) == 0 || ::access(output.c_str(), W_OK) != 0;
}

void CheckTarget(const fs::path& output, const std::vector<TFileIdentity>& inputs, bool replaceReadOnly) {
  struct stat st{};
  if (::stat(output.c_str(), &st) != 0) {
    if (errno == ENOENT) return;  // a new name
    Fail(output, std::strerror(errno));
  }
  if (S_ISDIR(st.st_mode)) Fail(output, pack_texts::kOutputIsFolder);
  if (!S_ISREG(st.st_mode)) Fail(output, pack_texts::kOutputNotRegular);
  const TFileIdentity self{st.st_dev, st.st_ino};
  if (std::find(inputs.begin(), inputs.end(), self) != inputs.end()) Fail(output, pack_texts::kOutputIsInput);
  if (!replaceReadOnly && IsReadOnly(output, st)) Fail(output, pack_texts::kOutputReadOnly);
}

mode_t CurrentUmask() {
  // The mask can be read only by setting it, so it is 0 for the whole process until the next call
  // restores it.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// The mode an output gets: the permissions of the file it replaces (a
// private file stays private), else what a new file would get.
mode_t OutputMode(const fs::path& output, bool executable) {
  struct stat st{};
  if (::stat(output.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 0777;
  return (executable ? 0777 : 0666) & ~CurrentUmask();
}

// A new, empty file with a name of its own in the output's folder.
fs::path CreateTemporary(const fs::path& output) {
  const fs::path folder = output.has_parent_path() ? output.parent_path() : fs::path(".");
  // "map.bin" gives ".map.bin.XXXXXX", whose X's mkstemp replaces in place. Staying in the
  // output's folder keeps the later rename within one file system.
  std::string pattern = (folder / ("." + output.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) Fail(output, std::strerror(errno));
  ::close(fd);
  return pattern;
}


}  // namespace

TPendingOutput::TPendingOutput(const fs::path& output, const std::vector<TFileIdentity>& inputs, bool replaceReadOnly)
    : FOutput(output), FReplaceReadOnly(replaceReadOnly) {
  CheckTarget(output, inputs, replaceReadOnly);
  FTemporary = CreateTemporary(output);
}

TPendingOutput::~TPendingOutput() {
  if (!FCommitted) ::unlink(FTemporary.c_str());
}

void TPendingOutput::Commit(bool executable) {
  // mkstemp makes the file private; the output keeps its mode, or gets what
  // a new file would.
  if (::chmod(FTemporary.c_str(), OutputMode(FOutput, executable)) != 0) Fail(FOutput, std::strerror(errno));
  // The target may have changed since the check: look once more.
  CheckTarget(FOutput, {}, FReplaceReadOnly);
  if (std::rename(FTemporary.c_str(), FOutput.c_str()) != 0) Fail(FOutput, std::strerror(errno));
  FCommitted = true;
}

struct TOutputFile::TWriter {
  explicit TWriter(const fs::path& file) : Stream(file.string()) {}
  TFileWriteStream Stream;
};

TOutputFile::TOutputFile(const fs::path& output, const std::vector<TFileIdentity>& inputs, bool replaceReadOnly)
    : FFile(output, inputs, replaceReadOnly), FWriter(std::make_unique<TWriter>(FFile.Temporary())) {}

// Defaulted here because unique_ptr needs the complete TWriter to destroy it.
TOutputFile::~TOutputFile() = default;

TStream& TOutputFile::Stream() { return FWriter->Stream; }

void TOutputFile::Commit(bool executable) {
  // Closing first lets a late write error stop the commit while the old output is still in place.
  FWriter->Stream.Close();
  FFile.Commit(executable);
}

}  // namespace orvix::tool
