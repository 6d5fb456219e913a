/*
 * Decides when a hint appears, moves on and disappears, by filtering the events of the whole
 * application. Mouse moves go to PointerMoved, which finds the hinted widget or menu item and
 * starts the show timer; ShowPending then opens the oval window or Qt's tooltip, and HideHint
 * closes it. FTarget, FPointer, FShown and FSuppressed are the state these steps share. Clicks,
 * keys, leaving the target or losing the active window end the hint early.
 */
#include "ui/application_hints.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>
#include <QWidget>

#include "ui/hint_geometry.h"
#include "ui/oval_hint_window.h"

namespace orvix {
namespace {

// Where the application proposes a hint: below the pointer's hot spot, clear
// of the arrow.
constexpr int kBelowPointer = 16;

// Input that means the user is already acting on the control, so its hint would be in the way.
bool EndsHint(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
      return true;
    default:
      return false;
  }
}

}  // namespace

TApplicationHints& TApplicationHints::Instance() {
  // Owned by the application, so it goes before the widgets' platform does.
  static QPointer<TApplicationHints> instance;
  // The guarded pointer turns null when the application deletes the instance, so a later
  // QApplication gets a new one.
  if (!instance) instance = new TApplicationHints();
  return *instance;
}

TApplicationHints::TApplicationHints() : QObject(QCoreApplication::instance()) {
  FShowTimer.setSingleShot(true);
  FHideTimer.setSingleShot(true);
  connect(&FShowTimer, &QTimer::timeout, this, &TApplicationHints::ShowPending);
  connect(&FHideTimer, &QTimer::timeout, this, &TApplicationHints::HideHint);
  QCoreApplication::instance()->installEventFilter(this);
  // Windows must go while the application still runs.
  connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &TApplicationHints::DestroyWindows);
}

TApplicationHints::~TApplicationHints() { DestroyWindows(); }

void TApplicationHints::SetShowHint(bool value) {
  if (value == FShowHint) return;
  FShowHint = value;
  // Switching off drops the hint windows, so switching on again creates
  // them with the current window class.
  if (!value) {
    CancelHint();
    DestroyWindows();
  }
}

// Forgets the target too, so the next move over the same widget counts as a fresh arrival and
// starts the pause again.
void TApplicationHints::CancelHint() {
  FShowTimer.stop();
  HideHint();
  FTarget = {};
  FSuppressed = false;
}

void TApplicationHints::DestroyWindows() {
  delete FOvalWindow.data();
  FOvalWindow = nullptr;
}

TApplicationHints::TTarget TApplicationHints::TargetAt(QWidget* under, const QPoint& globalPos) {
  TTarget t;
  if (auto* menu = qobject_cast<QMenu*>(under)) {
    QAction* action = menu->actionAt(menu->mapFromGlobal(globalPos));
    // Returns the empty target instead of going on to the loop below: a menu item without a tip
    // must not show a tip of the menu or its parents.
    if (!menu->toolTipsVisible() || !action || action->isSeparator() || action->toolTip().isEmpty()) return t;
    t.Widget = menu;
    t.Action = action;
    t.Text = action->toolTip();
    const QRect r = menu->actionGeometry(action);
    t.ScreenRect = QRect(menu->mapToGlobal(r.topLeft()), r.size());
    return t;
  }
  // Like Qt's tooltips, a widget without a tooltip shows its parent's, up to
  // its window.
  for (QWidget* w = under; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
    // The window's own tooltip still counts, but the climb ends there, so a dialog never shows the
    // tip of the window that owns it.
    if (w->toolTip().isEmpty()) continue;
    t.Widget = w;
    t.Text = w->toolTip();
    t.ScreenRect = QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    return t;
  }
  return t;
}

bool TApplicationHints::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::ToolTip) {
    // With hints off, tooltip events are swallowed for every widget, including those that would
    // answer them themselves.
    if (!FShowHint) return true;
    auto* widget = qobject_cast<QWidget*>(watched);
    const auto* help = static_cast<QHelpEvent*>(event);
    // Hints of the widgets handled here come from the timers below.
    return widget && TargetAt(widget, help->globalPos()).Widget;
  }
  // The same input also passes through QWindow objects; only widgets matter here, and the cast
  // below relies on it.
  if (!watched->isWidgetType()) return false;
  if (type == QEvent::MouseMove) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->buttons() == Qt::NoButton)
      PointerMoved(static_cast<QWidget*>(watched), mouse->globalPosition().toPoint());
  } else if (EndsHint(type)) {
    FShowTimer.stop();
    HideHint();
    // The target is kept, so further moves over it find it unchanged and start no timer: after a
    // click the hint stays away until the pointer goes elsewhere.
    FSuppressed = FTarget.Widget != nullptr;
  } else if ((type == QEvent::Leave || type == QEvent::Hide) && watched == FTarget.Widget) {
    CancelHint();
  } else if (type == QEvent::WindowDeactivate && FTarget.Widget && FTarget.Widget->window() == watched) {
    CancelHint();
  }
  return false;
}

void TApplicationHints::PointerMoved(QWidget* under, const QPoint& globalPos) {
  if (!FShowHint) return;
  TTarget target = TargetAt(under, globalPos);
  // Moving within one target does not restart the pause; it only updates where the hint will open.
  // Once shown, the hint stays put.
  if (target.Same(FTarget) && target.Widget) {
    if (!FShown) FPointer = globalPos;
    return;
  }
  // Read before HideHint clears it. With the default pauses, going from a menu item whose hint is
  // shown to the next one waits 50 ms instead of 500.
  const bool wasShown = FShown;
  FShowTimer.stop();
  HideHint();
  FTarget = target;
  FSuppressed = false;
  FPointer = globalPos;
  if (!target.Widget) return;
  FShowTimer.start(std::max(0, wasShown ? FHintShortPause : FHintPause));
}

void TApplicationHints::ShowPending() {
  QWidget* control = FTarget.Widget;
  // Checked again because the widget may have been hidden or destroyed during the pause.
  if (!FShowHint || FSuppressed || !control || !control->isVisible()) return;
  const QPoint at = FPointer + QPoint(0, kBelowPointer);
  if (FWindowClass == THintWindowClass::Oval) {
    if (!FOvalWindow) FOvalWindow = new TOvalHintWindow();
    // The oval window needs the hide timer, while QToolTip is given its display time and the
    // rectangle, in the control's coordinates, that the pointer must not leave.
    FOvalWindow->ActivateHint(QRect(at, QSize(1, 1)), FTarget.Text, FTarget.ScreenRect);
    FHideTimer.start(std::max(0, FHintHidePause));
  } else {
    QToolTip::showText(at, ShortHint(FTarget.Text), control,
                       QRect(control->mapFromGlobal(FTarget.ScreenRect.topLeft()), FTarget.ScreenRect.size()),
                       FHintHidePause);
  }
  FShown = true;
}

void TApplicationHints::HideHint() {
  FHideTimer.stop();
  if (!FShown) return;
  FShown = false;
  // Both kinds are closed, since the window class may have been changed while the hint was up.
  if (FOvalWindow) FOvalWindow->hide();
  QToolTip::hideText();
}

}  // namespace orvix
