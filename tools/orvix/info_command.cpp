#include "tools/orvix/commands.h"

#include <cstdio>

namespace orvix::tool {

int RunInfo(const std::vector<std::string>&) {
  std::fputs("orvix info: not built yet\n", stderr);
  return 1;
}

}  // namespace orvix::tool
