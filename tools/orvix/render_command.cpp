#include "tools/orvix/commands.h"

#include <cstdio>

namespace orvix::tool {

int RunRender(const std::vector<std::string>&) {
  std::fputs("orvix render: not built yet\n", stderr);
  return 1;
}

}  // namespace orvix::tool
