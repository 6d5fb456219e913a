#pragma once
// How both forms of `orvix render` write their output file.

#include <QString>

#include <functional>
#include <string>

#include "tools/orvix/render_options.h"

namespace orvix::tool {

// Has `write` fill a new file of the name it is given (a unique temporary
// one in the output's folder, so that two renders of one output cannot mix
// their bytes) and renames it over the output only when `write` reports
// success; nothing is left behind otherwise, and an existing output stays as
// it was. An output that is one of the files read is refused. Returns the
// exit status: 0, or 1 after saying why the output could not be written.
// Exceptions of `write` pass on, the temporary file removed.
int WriteRenderOutput(const TRenderFiles& files, const std::function<bool(const QString& file)>& write);

}  // namespace orvix::tool
