#include "tools/orvix/render_output.h"

#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>

#include "tools/orvix/input_file.h"
#include "tools/orvix/manifest.h"
#include "tools/orvix/output_file.h"
#include "tools/orvix/render_texts.h"

namespace orvix::tool {
namespace {

// Why a writer that only says it failed did: a full disk, when it is.
std::string WriteFailure(const std::filesystem::path& temporary) {
  struct statvfs disk{};
  const auto folder = temporary.has_parent_path() ? temporary.parent_path() : std::filesystem::path(".");
  if (::statvfs(folder.c_str(), &disk) == 0 && disk.f_bavail == 0) return std::strerror(ENOSPC);
  return render_texts::kIncomplete;
}

}  // namespace

int WriteRenderOutput(const TRenderFiles& files, const std::function<bool(const QString& file)>& write) {
  try {
    TPendingOutput file(files.Output, InputFilesRead(), files.Force);
    if (!write(QString::fromStdString(file.Temporary().string())))
      return RenderFail(1, render_texts::kCannotWriteBecause, files.Output.c_str(), WriteFailure(file.Temporary()).c_str());
    file.Commit(false);
    return 0;
  } catch (const EManifestError& e) {  // the output's folder or name refused it, with the reason
    return RenderFail(1, "%s", e.what());
  }
}

}  // namespace orvix::tool
