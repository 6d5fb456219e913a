/*
 * Lets a scroll bar be used while another loop filters events. Begin grabs the mouse for the bar
 * and forwards the press, Route redirects mouse events until the left button goes up, and End
 * releases the grab. FBar is a QPointer, so the press also stops being active if the bar is
 * destroyed.
 */
#include "container/scroll_bar_press.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>

namespace orvix {
namespace {

bool IsMouseButtonOrMove(QEvent::Type Type) {
  return Type == QEvent::MouseButtonPress || Type == QEvent::MouseButtonDblClick ||
         Type == QEvent::MouseButtonRelease || Type == QEvent::MouseMove;
}

bool IsKey(QEvent::Type Type) {
  return Type == QEvent::KeyPress || Type == QEvent::KeyRelease || Type == QEvent::ShortcutOverride;
}

bool EndsThePress(const QEvent& Event) {
  return Event.type() == QEvent::MouseButtonRelease &&
         static_cast<const QMouseEvent&>(Event).button() == Qt::LeftButton;
}

}  // namespace

QScrollBar* TScrollBarPress::BarAt(const QAbstractScrollArea& Area, QPoint Global) {
  for (QScrollBar* bar : {Area.horizontalScrollBar(), Area.verticalScrollBar()})
    if (bar && bar->isVisible() && bar->rect().contains(bar->mapFromGlobal(Global))) return bar;
  return nullptr;
}

void TScrollBarPress::Begin(QScrollBar& Bar, const QMouseEvent& Press) {
  End();
  FBar = &Bar;
  // The window system keeps the mouse on this window while the bar is held.
  Bar.grabMouse();
  Forward(Press);
}

bool TScrollBarPress::Route(QObject* Watched, QEvent* Event) {
  if (!FBar) return false;
  const QEvent::Type type = Event->type();
  if (IsKey(type)) return true;
  if (!IsMouseButtonOrMove(type)) return false;
  // What is already on its way to the bar (our copy, or the grab's) goes on.
  if (Watched == FBar.data()) {
    // A release that the grab delivers straight to the bar ends the press here; for our own copy,
    // the outer Route call does so after Forward returns.
    if (!FForwarding && EndsThePress(*Event)) End();
    return false;
  }
  Forward(*static_cast<QMouseEvent*>(Event));
  if (EndsThePress(*Event)) End();
  return true;
}

void TScrollBarPress::Forward(const QMouseEvent& Mouse) {
  const QPointF global = Mouse.globalPosition();
  // The local position is mapped anew, since the event may have been addressed to another widget.
  QMouseEvent copy(Mouse.type(), FBar->mapFromGlobal(global), global, Mouse.button(), Mouse.buttons(),
                   Mouse.modifiers());
  FForwarding = true;
  QApplication::sendEvent(FBar.data(), &copy);
  FForwarding = false;
}

void TScrollBarPress::End() {
  // Another widget may hold the grab by now, and that one must stay.
  if (FBar && QWidget::mouseGrabber() == FBar.data()) FBar->releaseMouse();
  FBar = nullptr;
}

}  // namespace orvix
