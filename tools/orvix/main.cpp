// orvix: packs a map into a viewer, inspects packed maps, renders pictures and
// answers what the viewer names at a point.

#include "tools/orvix/commands.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

struct Command {
  std::string_view name;
  int (*run)(const std::vector<std::string>& args);
  std::string_view usage;
};

constexpr Command kCommands[] = {
    {"pack", orvix::tool::RunPack, "pack MANIFEST.json -o OUTPUT [--viewer VIEWER | --portable] [--map-only] [--force] [--timeout SECONDS]"},
    {"info", orvix::tool::RunInfo, "info [--summary] FILE"},
    {"render", orvix::tool::RunRender,
     "render FILE.emf --size WxH [--view LEFT,TOP,RIGHT,BOTTOM] [--background #RRGGBB] -o OUT.png [--force]\n"
     "  orvix render MAP --print [--window WxH] [--view LEFT,TOP,RIGHT,BOTTOM] [--orientation auto|portrait|landscape] [--password PASSWORD] -o OUT.pdf [--force]\n"
     "  orvix render MAP --screen [--window WxH] [--view LEFT,TOP,RIGHT,BOTTOM] [--password PASSWORD] -o OUT.png [--force]"},
    {"identify", orvix::tool::RunIdentify, "identify MAP --scale S [--layer N] [--password PASSWORD] [X Y]"},
    {"export-web", orvix::tool::RunExportWeb, "export-web MAP -o MAP.html [--password PASSWORD]"},
};

// Asked for (--help) the usage goes to standard output and is a success; as
// the answer to a wrong command line it is an error.
int PrintUsage(std::FILE* to, int status) {
  std::fputs("usage:\n", to);
  for (const Command& c : kCommands) std::fprintf(to, "  orvix %.*s\n", int(c.usage.size()), c.usage.data());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return PrintUsage(stderr, 2);
  const std::string_view first = argv[1];
  if (first == "--help" || first == "-h" || first == "help") return PrintUsage(stdout, 0);
  std::vector<std::string> args(argv + 2, argv + argc);
  for (const Command& c : kCommands)
    if (c.name == argv[1]) return c.run(args);
  return PrintUsage(stderr, 2);
}
