/*
 * Runs the callback on a temporary name and commits only after it returns true. A false result and
 * an EManifestError both end in the same message and status 1; other exceptions pass through.
 */
#include "tools/orvix/render_output.h"

#include "tools/orvix/manifest.h"
#include "tools/orvix/output_file.h"
#include "tools/orvix/render_options.h"
#include "tools/orvix/render_texts.h"

namespace orvix::tool {

int WriteRenderOutput(const std::string& output, const std::function<bool(const QString& file)>& write) {
  const auto cannotWrite = [&output] { return RenderFail(1, render_texts::kCannotWrite, output.c_str()); };
  try {
    TPendingOutput file(output, {});
    if (!write(QString::fromStdString(file.Temporary().string()))) return cannotWrite();
    file.Commit(false);
    return 0;
  } catch (const EManifestError&) {  // the output's folder or name refused it
    return cannotWrite();
  }
}

}  // namespace orvix::tool
