#include "viewer/simple_message.h"
#include "viewer/shown_text.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <utility>

#include "viewer/texts.h"

namespace orvix {

namespace {

TSimpleMessageHandler& Handler() {
  static TSimpleMessageHandler handler;
  return handler;
}

QString& Title() {
  static QString title = QString::fromUtf8(texts::kDesignCaption);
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
  // Over the middle of its owner, placed here: left to the window system a
  // box over a window without a frame (the about window) lands in the
  // screen's corner. One without an owner (a failure before the window
  // shows) goes to the middle of the screen.
  const auto place = [&box, owner] {
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QPoint centre = owner ? owner->frameGeometry().center()
                          : screen ? screen->availableGeometry().center() : QPoint();
    QRect r = box.frameGeometry();
    r.moveCenter(centre);
    if (screen) {
      // Whole on the screen, even over a window that hangs off it.
      const QRect area = screen->availableGeometry();
      r.moveLeft(std::clamp(r.left(), area.left(), std::max(area.left(), area.right() - r.width())));
      r.moveTop(std::clamp(r.top(), area.top(), std::max(area.top(), area.bottom() - r.height())));
    }
    box.move(r.topLeft());
  };
  box.adjustSize();
  place();
  // The box takes its final size as it is shown.
  QTimer::singleShot(0, &box, place);
  box.exec();
}

TSimpleMessageHandler SetSimpleMessageHandler(TSimpleMessageHandler handler) {
  return std::exchange(Handler(), std::move(handler));
}

QString ApplicationTitle() { return Title(); }

void SetApplicationTitle(const QString& title) {
  Title() = title.isEmpty() ? QString::fromUtf8(texts::kDesignCaption) : title;
}

}  // namespace orvix
