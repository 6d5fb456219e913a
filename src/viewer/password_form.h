#pragma once

#include <QDialog>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvix {

// Dialog result after too many wrong entries (beside Accepted and Rejected).
inline constexpr int kPasswordResultNo = 2;

// How long the dialog stays deaf after the last allowed wrong entry.
inline constexpr std::chrono::milliseconds kDefaultWrongEntryPause{3000};

// The typed text as Windows-1251 bytes; nullopt when a character has no
// Windows-1251 byte (such an entry can never be right).
std::optional<std::string> TypedTextToCp1251(const QString& typed);

// True when the typed text is the expected Windows-1251 password, byte for byte.
bool PasswordMatches(const QString& typed, const std::string& expected);

// The dialog asking for a map's password: two wrong entries are refused
// silently, the third ends it with PasswordResultNo after a pause.
class TPasswordForm : public QDialog {
  Q_OBJECT

public:
  explicit TPasswordForm(QWidget* owner = nullptr);

  QLabel* LabelPrompt;
  QLineEdit* EditPassword;
  QPushButton* ButtonOk;
  QPushButton* ButtonCancel;

  std::string ExpectedPassword;  // Windows-1251 bytes
  std::int32_t WrongCount = 0;   // wrong entries so far
  std::chrono::milliseconds WrongEntryPause = kDefaultWrongEntryPause;

  // Checks the entry: accepts, counts a wrong one, or ends the dialog.
  void ButtonOkClick();
};

// Shows the password dialog modally; true when the right password was typed.
// After the third wrong entry the user is told so; a cancel is silent.
bool InputPassword(const QString& caption, const QString& prompt, const std::string& expected,
                   std::chrono::milliseconds wrongEntryPause = kDefaultWrongEntryPause);

// InputPassword with the standard prompt.
bool AskMapPassword(const QString& caption, const std::string& expected,
                    std::chrono::milliseconds wrongEntryPause = kDefaultWrongEntryPause);

// The exit status of a program that ended because its map stayed locked.
inline constexpr int kLockedMapExitStatus = 1;

// Asks the application to end as soon as its main event loop runs (at once
// when it already runs); a modal dialog shown meanwhile is not cut short.
void RequestApplicationEnd();

// True once RequestApplicationEnd was called: the program's entry need not
// show a map that stays locked.
bool ApplicationEndRequested();

// The start-up check of a map: no password, or the right one typed, lets the
// map be used (true); otherwise `terminate` is called and false returned.
bool UnlockMap(const QString& title, const std::string& password,
               const std::function<void()>& terminate = RequestApplicationEnd,
               std::chrono::milliseconds wrongEntryPause = kDefaultWrongEntryPause);

}  // namespace orvix
