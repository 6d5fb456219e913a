// The viewer program: opens straight onto the map it carries.

#include <QScreen>

#include "viewer/application.h"
#include "viewer/main_window.h"
#include "viewer/password_form.h"

int main(int argc, char** argv) {
  orvix::TOrvixApplication app(argc, argv);
  orvix::TOrvixViewerForm form;
  // A wrong or cancelled password ends the program before the map is shown.
  if (orvix::ApplicationEndRequested()) return orvix::LockedMapExitStatus;
  app.setWindowIcon(form.windowIcon());
  app.setApplicationDisplayName(form.windowTitle());
  // Until a placement is saved, the restored window covers the work area.
  if (const QScreen* screen = form.screen()) form.setGeometry(screen->availableGeometry());
  form.showMaximized();
  return app.exec();
}
