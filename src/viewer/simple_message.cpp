#include "viewer/simple_message.h"
#include "viewer/shown_text.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>

namespace orvix {

namespace {

TSimpleMessageHandler& Handler() {
  static TSimpleMessageHandler handler;
  return handler;
}

}  // namespace

void ShowSimpleMessage(const QString& text, QMessageBox::Icon icon) {
  if (Handler()) {
    Handler()(text);
    return;
  }
  QMessageBox box(icon, QApplication::applicationDisplayName(), ShownText(text), QMessageBox::Ok,
                  QApplication::activeWindow());
  box.exec();
}

TSimpleMessageHandler SetSimpleMessageHandler(TSimpleMessageHandler handler) {
  return std::exchange(Handler(), std::move(handler));
}

}  // namespace orvix
