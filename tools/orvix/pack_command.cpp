#include "tools/orvix/commands.h"

#include <cstdio>

namespace orvix::tool {

int RunPack(const std::vector<std::string>&) {
  std::fputs("orvix pack: not built yet\n", stderr);
  return 1;
}

}  // namespace orvix::tool
