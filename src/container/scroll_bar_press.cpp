/*
 * Keeps a mouse press on a scroll bar going while events are filtered elsewhere. Begin grabs the
 * mouse and hands the bar the press; Route then redirects mouse events meant for other objects to
 * the bar until the left button is released. FBar marks a press in progress, and FForwarding tells
 * the copies sent here from events that reached the bar directly.
 */
#include "container/scroll_bar_press.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>

namespace orvix {
namespace {

bool IsMouseButtonOrMove(QEvent::Type type) {
  return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
         type == QEvent::MouseButtonRelease || type == QEvent::MouseMove;
}

bool IsKey(QEvent::Type type) {
  return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
}

bool EndsThePress(const QEvent& event) {
  return event.type() == QEvent::MouseButtonRelease &&
         static_cast<const QMouseEvent&>(event).button() == Qt::LeftButton;
}

}  // namespace

QScrollBar* TScrollBarPress::BarAt(const QAbstractScrollArea& area, QPoint global) {
  for (QScrollBar* bar : {area.horizontalScrollBar(), area.verticalScrollBar()})
    if (bar && bar->isVisible() && bar->rect().contains(bar->mapFromGlobal(global))) return bar;
  return nullptr;
}

void TScrollBarPress::Begin(QScrollBar& bar, const QMouseEvent& press) {
  // Releases the grab of a press still in progress before another bar takes over.
  End();
  FBar = &bar;
  // The window system keeps the mouse on this window while the bar is held.
  bar.grabMouse();
  Forward(press);
}

bool TScrollBarPress::Route(QObject* watched, QEvent* event) {
  if (!FBar) return false;
  const QEvent::Type type = event->type();
  // Keys are swallowed while the bar is held, whichever object they were meant for.
  if (IsKey(type)) return true;
  if (!IsMouseButtonOrMove(type)) return false;
  // What is already on its way to the bar (our copy, or the grab's) goes on.
  if (watched == FBar.data()) {
    // A direct release ends the press here and still reaches the bar. For a forwarded copy, the
    // outer Route call ends it after delivery.
    if (!FForwarding && EndsThePress(*event)) End();
    return false;
  }
  Forward(*static_cast<QMouseEvent*>(event));
  if (EndsThePress(*event)) End();
  return true;
}

void TScrollBarPress::Forward(const QMouseEvent& mouse) {
  const QPointF global = mouse.globalPosition();
  // The original's local position belongs to another widget, so the bar's own is computed from the
  // global one.
  QMouseEvent copy(mouse.type(), FBar->mapFromGlobal(global), global, mouse.button(), mouse.buttons(),
                   mouse.modifiers());
  FForwarding = true;
  QApplication::sendEvent(FBar.data(), &copy);
  FForwarding = false;
}

void TScrollBarPress::End() {
  // Another widget may hold the grab by now; it is left alone.
  if (FBar && QWidget::mouseGrabber() == FBar.data()) FBar->releaseMouse();
  FBar = nullptr;
}

}  // namespace orvix
