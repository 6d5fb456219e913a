// libFuzzer target: arbitrary bytes as the manifest of `orvix pack`, in a
// folder that holds a picture, a GeoJSON file and an icon for it to name.
// Any outcome but a manifest or document error (or a clean load) is a fault.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/errors.h"
#include "document/map_viewer_data.h"
#include "tools/orvix/manifest.h"

namespace {

namespace fs = std::filesystem;

// A fresh private folder of this process's own, removed at exit: a name
// that others could guess might already be theirs.
fs::path MakeFolder() {
  std::string pattern = (fs::temp_directory_path() / "orvix_manifest_fuzz_XXXXXX").string();
  if (!::mkdtemp(pattern.data())) std::abort();
  static fs::path made;
  made = pattern;
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(made, ec);
  });
  return made;
}

// The sample files sit beside the fuzzer's source; ORVIX_FUZZ_DATA names
// their folder.
fs::path Folder() {
  static const fs::path folder = [] {
    const fs::path dir = MakeFolder();
    fs::create_directory(dir / "m");
    const fs::path data = ORVIX_FUZZ_DATA;
    for (const char* name : {"tiny.emf", "shapes.geojson"}) fs::copy_file(data / name, dir / name);
    std::ofstream(dir / "icon.ico", std::ios::binary).write("\0\0\1\0\0\0", 6);
    return dir;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Written one folder down, so that "../tiny.emf" in the corpus inputs
  // names the picture made beside that folder.
  const fs::path manifest = Folder() / "m" / "manifest.json";
  std::ofstream(manifest, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  try {
    orvix::TMapViewerData document;
    std::vector<std::string> warnings;
    orvix::tool::LoadManifest(manifest, document, warnings);
  } catch (const orvix::tool::EManifestError&) {
  } catch (const orvix::EOrvixError&) {
  }
  return 0;
}
