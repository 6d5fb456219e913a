#include "container/input_state.h"

#include <QMouseEvent>
#include <QWidget>

namespace orvix {

TShiftState ShiftStateFrom(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons) {
  TShiftState s = 0;
  if (Modifiers & Qt::ShiftModifier) s |= ssShift;
  if (Modifiers & Qt::AltModifier) s |= ssAlt;
  if (Modifiers & Qt::ControlModifier) s |= ssCtrl;
  if (Buttons & Qt::LeftButton) s |= ssLeft;
  if (Buttons & Qt::RightButton) s |= ssRight;
  if (Buttons & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

void TPointerState::Note(const QEvent* Event, const QWidget& Client) {
  if (!Event->isInputEvent()) return;
  FModifiers = static_cast<const QInputEvent*>(Event)->modifiers();
  if (Event->isPointerEvent() && (Event->type() == QEvent::MouseMove ||
                                  Event->type() == QEvent::MouseButtonPress ||
                                  Event->type() == QEvent::MouseButtonRelease ||
                                  Event->type() == QEvent::MouseButtonDblClick)) {
    const auto* mouse = static_cast<const QMouseEvent*>(Event);
    FButtons = mouse->buttons();
    const QPoint p = Client.mapFromGlobal(mouse->globalPosition().toPoint());
    FPos = {p.x(), p.y()};
  }
}

}  // namespace orvix
