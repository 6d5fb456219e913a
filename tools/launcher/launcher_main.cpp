// orvix-launcher: the start of a portable viewer. The file is this launcher,
// then the bundle of everything the viewer needs, then the packed map. The
// first start unpacks the bundle into the user's private cache folder, named
// by the bundle's hash; every start checks that copy against the bundle's
// digest, runs the viewer from there and lets it read the map from this file.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <unistd.h>

#include "document/data_resource.h"
#include "tools/launcher/cache_copy.h"
#include "tools/launcher/texts.h"

namespace fs = std::filesystem;
using namespace orvix;

namespace {

constexpr const char* kViewer = "bin/orvix-viewer";

int Fail(const std::string& message) {
  std::cerr << message << "\n";
  return 1;
}

int ShowAbout(const fs::path& dir) {
  std::ifstream about(dir / "ABOUT");
  if (!about) return Fail(std::string(launcher_texts::kNoAbout) + " " + dir.string());
  std::cout << about.rdbuf();
  return 0;
}

int RunViewer(const fs::path& self, const fs::path& dir, char** argv) {
  // Qt's plugins and translations come from the copy (its qt.conf); a plugin
  // path of the system would load plugins of another Qt build.
  ::unsetenv("QT_PLUGIN_PATH");
  ::unsetenv("QT_QPA_PLATFORM_PLUGIN_PATH");
  ::setenv("ORVIX_PACKED_FILE", self.c_str(), 1);
  ::setenv("FONTCONFIG_FILE", (dir / "fonts/fonts.conf").c_str(), 1);
  const std::string viewer = (dir / kViewer).string();
  argv[0] = const_cast<char*>(viewer.c_str());
  ::execv(viewer.c_str(), argv);
  return Fail(std::string(launcher_texts::kCannotStart) + " " + viewer);
}

}  // namespace

int main(int, char** argv) {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return Fail(launcher_texts::kNoBundle);
  const auto at = FindAppendedResource(self.string(), bundle::kBundleResourceName);
  if (!at) return Fail(launcher_texts::kNoBundle);
  const bundle::TBundleSource source{self.string(), at->Offset, at->Size};
  const auto header = bundle::ReadHeader(source);
  if (!header) return Fail(launcher_texts::kDamagedBundle);

  try {
    const bundle::TCopy copy = bundle::PrepareCopy(source, *header);
    if (argv[1] && std::string(argv[1]) == "--about") return ShowAbout(copy.Path);
    return RunViewer(self, copy.Path, argv);
  } catch (const bundle::ECacheFolder& e) {
    return Fail(e.what());
  }
}
