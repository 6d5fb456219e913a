#include "viewer/input_blocker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include "ui/input_events.h"

namespace orvix {

namespace {

// Installed on the application, so it sees every event before any widget.
class TInputSwallower : public QObject {
protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (IsUserInputEvent(event->type())) return true;
    switch (event->type()) {
      // What the keys and the mouse lead to goes too.
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::ContextMenu:
        return true;
      case QEvent::Close:
        event->ignore();
        return true;
      default:
        return false;
    }
  }
};

}  // namespace

void WaitIgnoringInput(std::chrono::milliseconds duration) {
  TInputSwallower swallower;
  QCoreApplication::instance()->installEventFilter(&swallower);
  QEventLoop loop;
  QTimer::singleShot(duration, &loop, &QEventLoop::quit);
  // Input is swallowed rather than excluded: excluded events would be
  // delivered after the wait and act on whatever window is then active.
  loop.exec();
  QCoreApplication::instance()->removeEventFilter(&swallower);
}

}  // namespace orvix
