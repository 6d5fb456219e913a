#include "viewer/simple_message.h"
#include "viewer/shown_text.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QScreen>

#include <utility>

#include "viewer/texts.h"

namespace orvix {

namespace {

TSimpleMessageHandler& Handler() {
  static TSimpleMessageHandler handler;
  return handler;
}

QString& Title() {
  static QString title = QString::fromUtf8(texts::DesignCaption);
  return title;
}

// The window a message belongs to: the open dialog, else the active window,
// else the program's main window once it is on screen.
QWidget* MessageOwner() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && qobject_cast<QMainWindow*>(top)) return top;
  return nullptr;
}

}  // namespace

void ShowSimpleMessage(const QString& text, QMessageBox::Icon icon) {
  if (Handler()) {
    Handler()(text);
    return;
  }
  QWidget* owner = MessageOwner();
  QMessageBox box(icon, ApplicationTitle(), ShownText(text), QMessageBox::Ok, owner);
  // Qt centres a box over its owner; one without (a failure before the window
  // shows) goes to the middle of the screen rather than its corner.
  if (!owner) {
    box.adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      box.move(screen->availableGeometry().center() - box.rect().center());
  }
  box.exec();
}

TSimpleMessageHandler SetSimpleMessageHandler(TSimpleMessageHandler handler) {
  return std::exchange(Handler(), std::move(handler));
}

QString ApplicationTitle() { return Title(); }

void SetApplicationTitle(const QString& title) {
  Title() = title.isEmpty() ? QString::fromUtf8(texts::DesignCaption) : title;
}

}  // namespace orvix
