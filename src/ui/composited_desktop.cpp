/*
 * Tells from the name of Qt's platform plugin whether windows are composited. Only the xcb
 * platform needs a query, which asks the X server whether the compositing manager's selection has
 * an owner. A platform that is not recognised counts as not composited.
 */
#include "ui/composited_desktop.h"

#include <QGuiApplication>

#if ORVIX_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <string>
#endif

namespace orvix {
namespace {

#if ORVIX_HAVE_XCB
// An X11 compositing manager owns the selection _NET_WM_CM_S<screen>.
bool X11Composites() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return false;
  int screen = 0;
  if (const char* display = std::getenv("DISPLAY")) {
    const std::string d = display;
    const auto dot = d.rfind('.');
    // The screen number follows a dot after the colon: ":0.1" gives 1. In "a.b:0" the last dot
    // belongs to the host name, so the screen stays 0.
    if (dot != std::string::npos && d.find(':') < dot) screen = std::atoi(d.c_str() + dot + 1);
  }
  const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
  // The argument 1 looks the atom up without creating it: a name that no client has ever interned
  // comes back as XCB_ATOM_NONE.
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, uint16_t(name.size()), name.c_str()), nullptr);
  if (!atom) return false;
  const xcb_atom_t selection = atom->atom;
  std::free(atom);
  if (selection == XCB_ATOM_NONE) return false;
  xcb_get_selection_owner_reply_t* owner =
      xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
  if (!owner) return false;
  const bool owned = owner->owner != XCB_WINDOW_NONE;
  // The caller owns xcb replies, so each is freed once its one value has been copied out.
  std::free(owner);
  return owned;
}
#endif

}  // namespace

bool DesktopComposites() {
  const QString platform = QGuiApplication::platformName();
  // Wayland compositors and the desktop window manager of current Windows
  // always composite.
  if (platform.startsWith(QLatin1String("wayland")) || platform == QLatin1String("windows")) return true;
#if ORVIX_HAVE_XCB
  if (platform == QLatin1String("xcb")) return X11Composites();
#endif
  return false;
}

}  // namespace orvix
