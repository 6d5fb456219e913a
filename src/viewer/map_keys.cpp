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
bool KeepsItsKeys(const QWidget& widget) {
  if (qobject_cast<const QMenuBar*>(&widget)) return true;
  if (qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QAbstractSpinBox*>(&widget)) return true;
  if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) return combo->isEditable();
  for (const QWidget* w = &widget; w; w = w->parentWidget())
    if (qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)) return true;
  return false;
}

}  // namespace

TMapKeys::TMapKeys(TMapViewer& viewer, QWidget& window) : QObject(&window), FViewer(viewer), FWindow(window) {
  QCoreApplication::instance()->installEventFilter(this);
}

TMapKeys::~TMapKeys() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool TMapKeys::LeftToReceiver(const QObject* receiver) const {
  const auto* widget = qobject_cast<const QWidget*>(receiver);
  if (!widget || widget->window() != &FWindow) return true;
  if (widget == &FViewer || FViewer.isAncestorOf(widget)) return true;
  return KeepsItsKeys(*widget);
}

bool TMapKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || LeftToReceiver(watched)) return QObject::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const TShiftState shift = ShiftStateFrom(key->modifiers(), QApplication::mouseButtons());
  int code = key->key();
  if (!TCustomContainer::IsNavigationKey(code, shift) || !FViewer.isEnabled()) return QObject::eventFilter(watched, event);
  // As if the map had the focus: its modes see the key first.
  FViewer.KeyDown(code, shift);
  key->accept();
  return true;
}

}  // namespace orvix
