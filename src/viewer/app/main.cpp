// The viewer program: opens straight onto the map it carries.

#include "storage/registry.h"
#include "toolbars/doc_toolbars.h"
#include "viewer/application.h"
#include "viewer/main_window.h"
#include "viewer/password_form.h"
#include "viewer/simple_message.h"

int main(int argc, char** argv) {
  orvix::TOrvixApplication app(argc, argv);
  // The user's settings; the toolbar layout is kept there between runs.
  const auto settings = orvix::TSettingsRegistry::ForProduct("OrvixSoft", "OrvixViewer");
  orvix::ToolbarStorage() = {settings.get(), "Software\\OrvixSoft\\OrvixViewer\\5.0\\"};
  orvix::TOrvixViewerForm form;
  // A wrong or cancelled password ends the program before the map is shown.
  if (orvix::ApplicationEndRequested()) return orvix::kLockedMapExitStatus;
  orvix::SetApplicationTitle(form.windowTitle());
  // The window's storage gives it the saved placement, or the work area
  // maximised at the first start.
  form.show();
  return app.exec();
}
