#pragma once
// How both forms of `orvix render` write their output file.

#include <QString>

#include <functional>
#include <string>

namespace orvix::tool {

// Has `write` fill a new file of the name it is given (a unique temporary
// one in the output's folder, so that two renders of one output cannot mix
// their bytes) and renames it over `output` only when `write` reports
// success; nothing is left behind otherwise, and an existing output stays as
// it was. Returns the exit status: 0, or 1 after saying that the output could
// not be written. Exceptions of `write` pass on, the temporary file removed.
int WriteRenderOutput(const std::string& output, const std::function<bool(const QString& file)>& write);

}  // namespace orvix::tool
