/*
 * Translates Qt's modifier and button flags into one bit set and remembers the latest input state,
 * so that it can be asked for between events. Double clicks are not part of this state.
 */
#include "container/input_state.h"

#include <QMouseEvent>
#include <QWidget>

namespace orvix {

TShiftState ShiftStateFrom(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  TShiftState s = 0;
  if (modifiers & Qt::ShiftModifier) s |= ssShift;
  if (modifiers & Qt::AltModifier) s |= ssAlt;
  if (modifiers & Qt::ControlModifier) s |= ssCtrl;
  if (buttons & Qt::LeftButton) s |= ssLeft;
  if (buttons & Qt::RightButton) s |= ssRight;
  if (buttons & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

void TPointerState::Note(const QEvent* event, const QWidget& client) {
  if (!event->isInputEvent()) return;
  // Every input event refreshes the modifiers, but only the four mouse types below touch buttons
  // and position, so a key press leaves those as they were.
  FModifiers = static_cast<const QInputEvent*>(event)->modifiers();
  if (event->isPointerEvent() && (event->type() == QEvent::MouseMove ||
                                  event->type() == QEvent::MouseButtonPress ||
                                  event->type() == QEvent::MouseButtonRelease ||
                                  event->type() == QEvent::MouseButtonDblClick)) {
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    FButtons = mouse->buttons();
    // Going through global coordinates gives the right client point even if the event was
    // delivered to another widget.
    const QPoint p = client.mapFromGlobal(mouse->globalPosition().toPoint());
    FPos = {p.x(), p.y()};
  }
}

}  // namespace orvix
