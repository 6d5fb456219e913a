#include "viewer/password_form.h"

#include "base/cp1251.h"
#include "viewer/dialog_frame.h"
#include "viewer/input_blocker.h"
#include "viewer/simple_message.h"
#include "viewer/texts.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace orvix {

std::optional<std::string> TypedTextToCp1251(const QString& typed) {
  const std::string utf8 = typed.toStdString();
  std::string bytes = Utf8ToCp1251(utf8);
  // A character without a byte comes back as the replacement, not as itself.
  if (Cp1251ToUtf8(bytes) != utf8) return std::nullopt;
  return bytes;
}

bool PasswordMatches(const QString& typed, const std::string& expected) {
  const auto bytes = TypedTextToCp1251(typed);
  return bytes && *bytes == expected;
}

TPasswordForm::TPasswordForm(QWidget* owner)
    : QDialog(owner, kFixedDialogFrame),
      LabelPrompt(new QLabel(this)),
      EditPassword(new QLineEdit(this)),
      ButtonOk(new QPushButton(QString::fromUtf8(texts::ButtonOk), this)),
      ButtonCancel(new QPushButton(QString::fromUtf8(texts::ButtonCancel), this)) {
  QFont font(QStringLiteral("MS Sans Serif"), 8);
  font.setStyleHint(QFont::SansSerif);
  setFont(font);
  setFixedSize(275, 82);
  LabelPrompt->setGeometry(6, 6, 264, 16);
  EditPassword->setGeometry(6, 23, 264, 21);
  EditPassword->setEchoMode(QLineEdit::Password);
  EditPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // "*"
  ButtonOk->setGeometry(114, 51, 75, 25);
  ButtonCancel->setGeometry(195, 51, 75, 25);
  ButtonOk->setDefault(true);
  connect(ButtonOk, &QPushButton::clicked, this, &TPasswordForm::ButtonOkClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  EditPassword->setFocus();
}

void TPasswordForm::ButtonOkClick() {
  if (PasswordMatches(EditPassword->text(), ExpectedPassword)) {
    accept();
  } else if (WrongCount >= 2) {
    WaitIgnoringInput(WrongEntryPause);
    done(kPasswordResultNo);
  } else {
    ++WrongCount;
  }
}

bool InputPassword(const QString& caption, const QString& prompt, const std::string& expected,
                   std::chrono::milliseconds wrongEntryPause) {
  // Released on every path: the dialog lives only during this call.
  auto form = std::make_unique<TPasswordForm>(QApplication::activeWindow());
  form->setWindowTitle(caption);
  form->LabelPrompt->setText(prompt);
  form->ExpectedPassword = expected;
  form->WrongCount = 0;
  form->WrongEntryPause = wrongEntryPause;
  const int result = form->exec();
  form.reset();
  if (result == QDialog::Accepted) return true;
  if (result == kPasswordResultNo) ShowSimpleMessage(QString::fromUtf8(texts::kPasswordWrong));
  return false;
}

bool AskMapPassword(const QString& caption, const std::string& expected, std::chrono::milliseconds wrongEntryPause) {
  return InputPassword(caption, QString::fromUtf8(texts::kPasswordPrompt), expected, wrongEntryPause);
}

namespace {
bool EndRequested = false;
}  // namespace

void RequestApplicationEnd() {
  EndRequested = true;
  // A single queued quit is not enough: quit() before the main loop starts is
  // forgotten when it starts, and one taken by the loop of a message box shown
  // first would close that box and be used up. So the request repeats until
  // the main loop has ended, and waits while a modal window is open.
  auto* app = QCoreApplication::instance();
  auto* timer = new QTimer(app);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, app, [] {
    if (!QApplication::activeModalWidget()) QCoreApplication::exit(kLockedMapExitStatus);
  });
  QObject::connect(app, &QCoreApplication::aboutToQuit, timer, &QObject::deleteLater);
  timer->start();
}

bool ApplicationEndRequested() { return EndRequested; }

bool UnlockMap(const QString& title, const std::string& password, const std::function<void()>& terminate,
               std::chrono::milliseconds wrongEntryPause) {
  if (password.empty() || AskMapPassword(title, password, wrongEntryPause)) return true;
  if (terminate) terminate();
  return false;
}

}  // namespace orvix
