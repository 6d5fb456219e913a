// Linked into every GUI test program: before anything creates a Qt
// application, choose the offscreen platform (unless a display is asked for)
// and the fonts scripts/setup installs, so that pictures do not depend on
// what else the machine has. Set here rather than through CTest, because
// test discovery at build time runs the programs too.

#include <cstdlib>

namespace {

[[maybe_unused]] const bool kEnvironmentSet = [] {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("FONTCONFIG_FILE", ORVIX_TEST_FONTS_CONF, 1);
  return true;
}();

}  // namespace
