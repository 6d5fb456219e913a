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
  explicit TInputRouter(TInputTarget& Container) : FContainer(Container) {}

  // Events of the client area; true when the event was consumed.
  bool RouteViewportEvent(QEvent* Event);
  // Key events of the control; true when consumed.
  bool RouteControlEvent(QEvent* Event);

  static TMouseButton ButtonOf(Qt::MouseButton Button);
  static bool IsRoutedButton(Qt::MouseButton Button);

private:
  bool RouteMouse(QMouseEvent& Event);

  TInputTarget& FContainer;
};

}  // namespace orvix
