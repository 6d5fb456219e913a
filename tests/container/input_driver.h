#pragma once
// Synthetic input for a container: mouse events with explicit buttons and
// keys, sent through the application as Qt would deliver them, and steps run
// from inside the modal loops that a press or a tracking starts.

#include <functional>
#include <memory>

#include <QEvent>
#include <QPoint>
#include <QTimer>

#include "container/custom_container.h"

namespace orvix::testing {

class TInputDriver {
public:
  explicit TInputDriver(TCustomContainer& C);
  ~TInputDriver();

  void Press(Qt::MouseButton Button, QPoint At, Qt::KeyboardModifiers Keys = {});
  void DoubleClick(Qt::MouseButton Button, QPoint At);
  void Release(Qt::MouseButton Button, QPoint At, Qt::KeyboardModifiers Keys = {});
  // A move with the buttons held now.
  void Move(QPoint At, Qt::KeyboardModifiers Keys = {});
  void Click(QPoint At) {
    Press(Qt::LeftButton, At);
    Release(Qt::LeftButton, At);
  }
  void Key(int Key, Qt::KeyboardModifiers Keys = {});

  // Runs Steps once the next modal loop is running (from a zero timer).
  void Then(std::function<void()> Steps);
  // A loop still running after the limit ends with a failure, so that a
  // broken exit shows as a failed test instead of a hang.
  void ArmWatchdog(int Ms = 3000);
  bool WatchdogFired() const { return FWatchdogFired; }

private:
  void Send(QEvent::Type Type, Qt::MouseButton Button, QPoint At, Qt::KeyboardModifiers Keys);

  TCustomContainer& FC;
  Qt::MouseButtons FHeld;
  std::unique_ptr<QTimer> FWatchdog;
  bool FWatchdogFired = false;
};

}  // namespace orvix::testing
