#pragma once
// How a command of the tool reports a failure on standard error.

#include <cstdio>

namespace orvix::tool {

// Writes "orvix COMMAND: " and the formatted message to standard error and
// returns `status`, the command's exit status.
template <class... A>
int CommandFail(const char* command, int status, const char* format, A... args) {
  std::fprintf(stderr, "orvix %s: ", command);
  std::fprintf(stderr, format, args...);
  std::fputc('\n', stderr);
  return status;
}

}  // namespace orvix::tool
