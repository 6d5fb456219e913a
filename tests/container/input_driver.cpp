/*
 * Sends synthetic input synchronously, mouse events to the container's viewport and keys to the
 * container itself. If a handler enters a nested loop, the call returns only after that loop ends,
 * so later steps must be queued with Then beforehand; the watchdog fails a loop that never
 * finishes.
 */
#include "input_driver.h"

#include <stdexcept>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "container/nested_loop.h"

namespace orvix::testing {

TInputDriver::TInputDriver(TCustomContainer& C) : FC(C) { ArmWatchdog(); }

TInputDriver::~TInputDriver() = default;

void TInputDriver::Send(QEvent::Type Type, Qt::MouseButton Button, QPoint At,
                        Qt::KeyboardModifiers Keys) {
  QWidget* target = FC.viewport();
  QMouseEvent event(Type, At, target->mapToGlobal(At), Button, FHeld, Keys);
  QApplication::sendEvent(target, &event);
}

void TInputDriver::Press(Qt::MouseButton Button, QPoint At, Qt::KeyboardModifiers Keys) {
  // Updated before sending, because Qt's buttons() includes the button being pressed and, on
  // release, excludes the one let go.
  FHeld |= Button;
  Send(QEvent::MouseButtonPress, Button, At, Keys);
}

void TInputDriver::DoubleClick(Qt::MouseButton Button, QPoint At) {
  FHeld |= Button;
  Send(QEvent::MouseButtonDblClick, Button, At, {});
}

void TInputDriver::Release(Qt::MouseButton Button, QPoint At, Qt::KeyboardModifiers Keys) {
  FHeld &= ~Qt::MouseButtons(Button);
  Send(QEvent::MouseButtonRelease, Button, At, Keys);
}

void TInputDriver::Move(QPoint At, Qt::KeyboardModifiers Keys) {
  Send(QEvent::MouseMove, Qt::NoButton, At, Keys);
}

void TInputDriver::Key(int Key, Qt::KeyboardModifiers Keys) {
  QKeyEvent press(QEvent::KeyPress, Key, Keys);
  QApplication::sendEvent(&FC, &press);
  QKeyEvent release(QEvent::KeyRelease, Key, Keys);
  QApplication::sendEvent(&FC, &release);
}

// Runs on a later pass of whichever event loop is active, nested ones included, and is dropped if
// the container dies first.
void TInputDriver::Then(std::function<void()> Steps) { QTimer::singleShot(0, &FC, std::move(Steps)); }

void TInputDriver::ArmWatchdog(int Ms) {
  FWatchdog = std::make_unique<QTimer>();
  FWatchdog->setSingleShot(true);
  QObject::connect(FWatchdog.get(), &QTimer::timeout, [this] {
    FWatchdogFired = true;
    if (TNestedLoop* loop = TNestedLoop::Current())
      loop->Fail(std::make_exception_ptr(std::runtime_error("loop still running")));
  });
  FWatchdog->start(Ms);
}

}  // namespace orvix::testing
