// The viewer program: opens straight onto the map it carries.

#include "viewer/application.h"
#include "viewer/main_window.h"
#include "viewer/password_form.h"

int main(int argc, char** argv) {
  orvix::TOrvixApplication app(argc, argv);
  orvix::TOrvixViewerForm form;
  // A wrong or cancelled password ends the program before the map is shown.
  if (orvix::ApplicationEndRequested()) return 0;
  app.setWindowIcon(form.windowIcon());
  app.setApplicationDisplayName(form.windowTitle());
  // The window's storage gives it the saved placement, or the work area
  // maximised at the first start.
  form.show();
  return app.exec();
}
