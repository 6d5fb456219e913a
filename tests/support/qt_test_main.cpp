// The entry point of every GUI test program: one application object for the
// whole run, on the offscreen platform (unless a display is asked for) and
// with the fonts scripts/setup installs only, so that pictures do not depend
// on what else the machine has. Test discovery at build time runs the
// programs too, so this is set here rather than through CTest.

#include <cstdlib>

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("FONTCONFIG_FILE", ORVIX_TEST_FONTS_CONF, 1);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
