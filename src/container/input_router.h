#pragma once
// Turns Qt's input events on a container into the container's own calls
// (press, move, release, keys, enter, leave with client coordinates and the
// shift state), so that no mode sees a raw QEvent.

#include <QPoint>
#include <Qt>

#include "container/input_state.h"
#include "container/input_target.h"

class QEvent;
class QMouseEvent;

namespace orvix {

class TInputRouter {
public:
  explicit TInputRouter(TInputTarget& container) : FContainer(container) {}

  // Events of the client area; true when the event was consumed.
  bool RouteViewportEvent(QEvent* event);
  // Key events of the control; true when consumed.
  bool RouteControlEvent(QEvent* event);

  static TMouseButton ButtonOf(Qt::MouseButton button);
  static bool IsRoutedButton(Qt::MouseButton button);

private:
  bool RouteMouse(QMouseEvent& event);

  TInputTarget& FContainer;
};

}  // namespace orvix
