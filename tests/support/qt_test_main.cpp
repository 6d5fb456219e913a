// The entry point of every GUI test program: one application object for the
// whole run, on the offscreen platform (unless a display is asked for), with
// the fonts scripts/setup installs only, and with settings, caches and data
// folders of the run's own, so that neither pictures nor stored views depend
// on what else the machine has or what the user ran before. Test discovery
// at build time runs the programs too, so this is set here rather than
// through CTest.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// A private folder (mkdtemp makes it 0700) removed when the run ends.
struct TPrivateFolders {
  std::string Root;
  TPrivateFolders() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvix-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    Root = pattern;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
      const std::filesystem::path folder = std::filesystem::path(Root) / name;
      std::filesystem::create_directory(folder);
      std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
      setenv(name, folder.c_str(), 1);
    }
  }
  ~TPrivateFolders() {
    std::error_code ignored;
    if (!Root.empty()) std::filesystem::remove_all(Root, ignored);
  }
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("FONTCONFIG_FILE", ORVIX_TEST_FONTS_CONF, 1);
  const TPrivateFolders folders;
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
