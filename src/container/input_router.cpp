/*
 * Sorts Qt mouse and key events into calls on the input target, with client coordinates and a
 * combined shift state. Each mouse or key event is noted in the target before it is dispatched, so
 * handlers that ask for the pointer or held buttons get values from the current event. The
 * returned flag tells the caller whether the event was consumed.
 */
#include "container/input_router.h"

#include <QKeyEvent>
#include <QMouseEvent>


namespace orvix {

// Anything but right and middle maps to left, so callers must check IsRoutedButton first, or a
// side button would count as a left press.
TMouseButton TInputRouter::ButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::RightButton: return TMouseButton::mbRight;
    case Qt::MiddleButton: return TMouseButton::mbMiddle;
    default: return TMouseButton::mbLeft;
  }
}

bool TInputRouter::IsRoutedButton(Qt::MouseButton button) {
  return button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
}

bool TInputRouter::RouteMouse(QMouseEvent& event) {
  const QPoint p = event.position().toPoint();
  FContainer.NoteInput(&event);
  TShiftState shift = ShiftStateFrom(event.modifiers(), event.buttons());
  switch (event.type()) {
    case QEvent::MouseMove:
      FContainer.ProcessMouseMove(shift, p.x(), p.y());
      return true;
    case QEvent::MouseButtonDblClick:
      // A double click arrives as a further press that differs only by this flag; on the side
      // buttons it walks the history one more step.
      shift |= ssDouble;
      [[fallthrough]];
    case QEvent::MouseButtonPress:
      // The mouse's side buttons walk the view history, as in a browser.
      if (event.button() == Qt::BackButton) {
        FContainer.PreviousView();
        return true;
      }
      if (event.button() == Qt::ForwardButton) {
        FContainer.NextView();
        return true;
      }
      if (!IsRoutedButton(event.button())) return false;
      FContainer.MouseDown(ButtonOf(event.button()), shift, p.x(), p.y());
      return true;
    case QEvent::MouseButtonRelease:
      if (!IsRoutedButton(event.button())) return false;
      FContainer.MouseUp(ButtonOf(event.button()), shift, p.x(), p.y());
      return true;
    default:
      return false;
  }
}

bool TInputRouter::RouteViewportEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
      return RouteMouse(*static_cast<QMouseEvent*>(event));
    case QEvent::Enter:
      FContainer.MouseEnter();
      // Enter and leave are reported but not consumed, which leaves them open to further handling.
      return false;
    case QEvent::Leave:
      FContainer.MouseLeave();
      return false;
    case QEvent::ContextMenu:
      // Right presses are handled as presses; the platform's menu never runs.
      event->accept();
      return true;
    default:
      return false;
  }
}

bool TInputRouter::RouteControlEvent(QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  FContainer.NoteInput(event);
  // Key events carry no mouse buttons, so these come from the state noted at the last mouse event.
  const TShiftState shift = ShiftStateFrom(key->modifiers(), FContainer.HeldButtons());
  int code = key->key();
  if (event->type() == QEvent::KeyRelease) {
    FContainer.KeyUp(code, shift);
    return code == 0;
  }
  FContainer.KeyDown(code, shift);
  // A handler consumes the key by zeroing the code, and the character call below is then skipped.
  if (code == 0) return true;
  const QString text = key->text();
  // Only a single printable UTF-16 unit goes on as a character: "a" does, while control characters
  // and surrogate pairs do not.
  if (text.size() == 1 && text[0].isPrint()) {
    QChar c = text[0];
    FContainer.KeyPress(c);
    if (c.isNull()) return true;
  }
  return false;
}

}  // namespace orvix
