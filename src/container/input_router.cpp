#include "container/input_router.h"

#include <QKeyEvent>
#include <QMouseEvent>


namespace orvix {

TMouseButton TInputRouter::ButtonOf(Qt::MouseButton Button) {
  switch (Button) {
    case Qt::RightButton: return TMouseButton::mbRight;
    case Qt::MiddleButton: return TMouseButton::mbMiddle;
    default: return TMouseButton::mbLeft;
  }
}

bool TInputRouter::IsRoutedButton(Qt::MouseButton Button) {
  return Button == Qt::LeftButton || Button == Qt::RightButton || Button == Qt::MiddleButton;
}

bool TInputRouter::RouteMouse(QMouseEvent& Event) {
  const QPoint p = Event.position().toPoint();
  FContainer.NoteInput(&Event);
  TShiftState shift = ShiftStateFrom(Event.modifiers(), Event.buttons());
  switch (Event.type()) {
    case QEvent::MouseMove:
      FContainer.ProcessMouseMove(shift, p.x(), p.y());
      return true;
    case QEvent::MouseButtonDblClick:
      shift |= ssDouble;
      [[fallthrough]];
    case QEvent::MouseButtonPress:
      // The mouse's side buttons walk the view history, as in a browser.
      if (Event.button() == Qt::BackButton) {
        FContainer.PreviousView();
        return true;
      }
      if (Event.button() == Qt::ForwardButton) {
        FContainer.NextView();
        return true;
      }
      if (!IsRoutedButton(Event.button())) return false;
      FContainer.MouseDown(ButtonOf(Event.button()), shift, p.x(), p.y());
      return true;
    case QEvent::MouseButtonRelease:
      if (!IsRoutedButton(Event.button())) return false;
      FContainer.MouseUp(ButtonOf(Event.button()), shift, p.x(), p.y());
      return true;
    default:
      return false;
  }
}

bool TInputRouter::RouteViewportEvent(QEvent* Event) {
  switch (Event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
      return RouteMouse(*static_cast<QMouseEvent*>(Event));
    case QEvent::Enter:
      FContainer.MouseEnter();
      return false;
    case QEvent::Leave:
      FContainer.MouseLeave();
      return false;
    case QEvent::ContextMenu:
      // Right presses are handled as presses; the platform's menu never runs.
      Event->accept();
      return true;
    default:
      return false;
  }
}

bool TInputRouter::RouteControlEvent(QEvent* Event) {
  if (Event->type() != QEvent::KeyPress && Event->type() != QEvent::KeyRelease) return false;
  auto* key = static_cast<QKeyEvent*>(Event);
  FContainer.NoteInput(Event);
  const TShiftState shift = ShiftStateFrom(key->modifiers(), FContainer.HeldButtons());
  int code = key->key();
  if (Event->type() == QEvent::KeyRelease) {
    FContainer.KeyUp(code, shift);
    return code == 0;
  }
  FContainer.KeyDown(code, shift);
  if (code == 0) return true;
  const QString text = key->text();
  if (text.size() == 1 && text[0].isPrint()) {
    QChar c = text[0];
    FContainer.KeyPress(c);
    if (c.isNull()) return true;
  }
  return false;
}

}  // namespace orvix
