#include "viewer/map_keys.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "container/input_state.h"
#include "viewer/map_viewer.h"

namespace orvix {
namespace {

// Fields that edit text, and the menu bar, which walks its menus with the
// arrows once Alt or F10 gave it the keys.
bool KeepsItsKeys(const QWidget& W) {
  if (qobject_cast<const QMenuBar*>(&W)) return true;
  if (qobject_cast<const QLineEdit*>(&W) || qobject_cast<const QAbstractSpinBox*>(&W)) return true;
  if (const auto* combo = qobject_cast<const QComboBox*>(&W)) return combo->isEditable();
  for (const QWidget* w = &W; w; w = w->parentWidget())
    if (qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)) return true;
  return false;
}

}  // namespace

TMapKeys::TMapKeys(TMapViewer& Viewer, QWidget& Window) : QObject(&Window), FViewer(Viewer), FWindow(Window) {
  QCoreApplication::instance()->installEventFilter(this);
}

TMapKeys::~TMapKeys() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool TMapKeys::LeftToReceiver(const QObject* Receiver) const {
  const auto* widget = qobject_cast<const QWidget*>(Receiver);
  if (!widget || widget->window() != &FWindow) return true;
  if (widget == &FViewer || FViewer.isAncestorOf(widget)) return true;
  return KeepsItsKeys(*widget);
}

bool TMapKeys::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() != QEvent::KeyPress || LeftToReceiver(Watched)) return QObject::eventFilter(Watched, Event);
  auto* key = static_cast<QKeyEvent*>(Event);
  const TShiftState shift = ShiftStateFrom(key->modifiers(), QApplication::mouseButtons());
  int code = key->key();
  if (!TCustomContainer::IsNavigationKey(code, shift) || !FViewer.isEnabled()) return QObject::eventFilter(Watched, Event);
  // As if the map had the focus: its modes see the key first.
  FViewer.KeyDown(code, shift);
  key->accept();
  return true;
}

}  // namespace orvix
