/*
 * Creates the process's one QGuiApplication on demand and leaves an existing one alone.
 */
#include "tools/orvix/gui_application.h"

#include <QGuiApplication>

#include <memory>

namespace orvix::tool {

void EnsureGuiApplication() {
  if (QGuiApplication::instance()) return;
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Static because QGuiApplication refers to argc and argv throughout its life.
  static int argc = 1;
  static char name[] = "orvix";
  static char* argv[] = {name, nullptr};
  static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace orvix::tool
