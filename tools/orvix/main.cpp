// orvix: packs a map into a viewer, inspects packed maps and renders pictures.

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
    {"pack", orvix::tool::RunPack, "pack MANIFEST.json -o OUTPUT [--viewer VIEWER] [--map-only]"},
    {"info", orvix::tool::RunInfo, "info FILE"},
    {"render", orvix::tool::RunRender,
     "render FILE.emf --size WxH [--background #RRGGBB] -o OUT.png\n"
     "  orvix render MAP --print [--window WxH] [--password PASSWORD] -o OUT.pdf"},
};

int PrintUsage() {
  std::fputs("usage:\n", stderr);
  for (const Command& c : kCommands) std::fprintf(stderr, "  orvix %.*s\n", int(c.usage.size()), c.usage.data());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return PrintUsage();
  std::vector<std::string> args(argv + 2, argv + argc);
  for (const Command& c : kCommands)
    if (c.name == argv[1]) return c.run(args);
  return PrintUsage();
}
