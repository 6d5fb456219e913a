#include "viewer/hint_rules.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QToolButton>

namespace orvix {
namespace {

constexpr const char* kNoHintProperty = "orvixNoHint";

}  // namespace

THintRules::THintRules(QMainWindow& window) : QObject(&window), FWindow(window) {
  // Tool buttons come and go with the toolbars: they are watched wherever
  // they are. Destroying this object removes the filter.
  QApplication::instance()->installEventFilter(this);
}

void THintRules::MarkWithoutHint(QAction& action) { action.setProperty(kNoHintProperty, true); }

bool THintRules::HasHint(const QAction& action) { return !action.property(kNoHintProperty).toBool(); }

bool THintRules::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::StatusTip:
      // The status bar's panels are the window's own; a hint never hides them.
      return watched == &FWindow;
    case QEvent::ToolTip:
      if (auto* button = qobject_cast<QToolButton*>(watched))
        if (const QAction* action = button->defaultAction()) return !HasHint(*action);
      return false;
    default:
      return false;
  }
}

}  // namespace orvix
