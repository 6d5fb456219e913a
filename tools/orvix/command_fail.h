#pragma once
// How a command of the tool reports a failure on standard error.

#include <algorithm>
#include <cstdio>
#include <string>

#include "tools/orvix/terminal_text.h"

namespace orvix::tool {

// Writes "orvix COMMAND: " and the formatted message to standard error and
// returns `status`, the command's exit status. The message may quote a map
// or a file name: control characters in it are written out.
template <class... A>
int CommandFail(const char* command, int status, const char* format, A... args) {
  const int size = std::snprintf(nullptr, 0, format, args...);
  std::string message(size_t(std::max(size, 0)), '\0');
  std::snprintf(message.data(), message.size() + 1, format, args...);
  std::fprintf(stderr, "orvix %s: %s\n", command, ForTerminal(message).c_str());
  return status;
}

}  // namespace orvix::tool
