#include "viewer/password_form.h"

#include "qt_test_support.h"
#include "viewer/texts.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <vector>

namespace orvix {
namespace {

using namespace std::chrono_literals;

const std::string kSecret = "Secret";
// "Пароль" in Windows-1251.
const std::string kCyrillicSecret = "\xCF\xE0\xF0\xEE\xEB\xFC";

TEST(PasswordMatch, ComparesWindows1251BytesExactly) {
  const struct {
    const char* Typed;
    std::string Expected;
    bool Matches;
  } cases[] = {
      {"Secret", kSecret, true},
      {"secret", kSecret, false},  // letter case matters
      {"Secret ", kSecret, false},
      {"", kSecret, false},
      {"Пароль", kCyrillicSecret, true},
      {"пароль", kCyrillicSecret, false},
      {"€№", "\x88\xB9", true},  // characters of the upper half outside Cyrillic
      {"?", "?", true},
      // A character Windows-1251 cannot hold must not pass as its replacement.
      {"日", "?", false},
      {"Secret\u00e9", "Secret?", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PasswordMatches(QString::fromUtf8(c.Typed), c.Expected), c.Matches) << c.Typed;
  EXPECT_FALSE(TypedTextToCp1251(QString::fromUtf8("日")));
}

class PasswordFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    Form.ExpectedPassword = kSecret;
    Form.WrongEntryPause = 300ms;
    Form.show();
  }
  void Enter(const char* text) {
    Form.EditPassword->setText(QString::fromUtf8(text));
    QTest::mouseClick(Form.ButtonOk, Qt::LeftButton);
  }
  TPasswordForm Form;
};

TEST_F(PasswordFormTest, TwoWrongEntriesAreRefusedSilentlyThenTheRightOneIsAccepted) {
  Enter("secret");
  EXPECT_EQ(Form.EditPassword->text(), QStringLiteral("secret"));  // the typed text stays
  Enter("");
  EXPECT_EQ(Form.WrongCount, 2);
  EXPECT_TRUE(Form.isVisible());
  Enter("Secret");
  EXPECT_FALSE(Form.isVisible());
  EXPECT_EQ(Form.result(), QDialog::Accepted);
}

TEST_F(PasswordFormTest, ThirdWrongEntryPausesDeafButRepaintingThenEndsWithNo) {
  Enter("a");
  Enter("b");
  // During the pause: a click on Cancel, Escape and Enter must do nothing,
  // while a repaint still goes through.
  int paints = 0;
  struct TPaintCounter : QObject {
    int* Count;
    explicit TPaintCounter(int* count) : Count(count) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++*Count;
      return false;
    }
  } counter(&paints);
  Form.installEventFilter(&counter);
  QTimer::singleShot(50ms, &Form, [this, &paints] {
    paints = 0;
    QTest::mouseClick(Form.ButtonCancel, Qt::LeftButton);
    QTest::keyClick(&Form, Qt::Key_Escape);
    Form.EditPassword->setText(QStringLiteral("Secret"));
    QTest::keyClick(Form.EditPassword, Qt::Key_Return);
    Form.close();
    Form.update();
  });
  QElapsedTimer clock;
  clock.start();
  Enter("c");
  EXPECT_GE(clock.elapsed(), 290);
  EXPECT_EQ(Form.result(), kPasswordResultNo);
  EXPECT_FALSE(Form.isVisible());
  EXPECT_GT(paints, 0);
}

TEST(PasswordDialog, LaysOutPromptMaskedEditAndButtons) {
  TPasswordForm form;
  form.setWindowTitle(QStringLiteral("Карта района"));
  form.LabelPrompt->setText(QString::fromUtf8(texts::kPasswordPrompt));
  form.EditPassword->setText(QStringLiteral("abc"));
  form.show();
  EXPECT_EQ(form.size(), QSize(275, 82));
  EXPECT_EQ(form.EditPassword->width(), 264);
  EXPECT_EQ(form.EditPassword->echoMode(), QLineEdit::Password);
  EXPECT_EQ(form.EditPassword->displayText(), QStringLiteral("***"));
  EXPECT_TRUE(form.ButtonOk->isDefault());
  EXPECT_EQ(form.ButtonCancel->text(), QStringLiteral("Отмена"));
  test::SaveScreenshot(form, QStringLiteral("password_form.png"));
}

// Types each entry into the modal dialog in turn, pressing OK after each, or
// Cancel for a null entry.
void ScriptEntries(std::vector<const char*> entries) {
  test::WhenModalShows<TPasswordForm>([entries](TPasswordForm* form) {
    EXPECT_EQ(form->WrongCount, 0);
    for (const char* entry : entries) {
      if (!form->isVisible()) break;
      if (!entry) {
        QTest::mouseClick(form->ButtonCancel, Qt::LeftButton);
        continue;
      }
      form->EditPassword->setText(QString::fromUtf8(entry));
      QTest::mouseClick(form->ButtonOk, Qt::LeftButton);
    }
  });
}

TEST(InputPassword, OutcomesAndMessages) {
  const struct {
    const char* Name;
    std::vector<const char*> Entries;
    bool Result;
    QStringList Messages;
  } cases[] = {
      {"right at once", {"Secret"}, true, {}},
      {"two wrong then right", {"x", "SECRET", "Secret"}, true, {}},
      {"three wrong", {"x", "y", "z"}, false, {QString::fromUtf8(texts::kPasswordWrong)}},
      {"cancel", {"x", nullptr}, false, {}},
  };
  for (const auto& c : cases) {
    test::TMessageCatcher messages;
    ScriptEntries(c.Entries);
    EXPECT_EQ(InputPassword(QStringLiteral("Карта"), QStringLiteral("Пароль"), kSecret, 10ms), c.Result) << c.Name;
    EXPECT_EQ(messages.Texts, c.Messages) << c.Name;
  }
}

TEST(UnlockMap, EndsTheProgramOnlyWhenTheMapStaysLocked) {
  int terminations = 0;
  const auto terminate = [&] { ++terminations; };
  {
    // No password: no dialog at all (a scripted dialog would wait forever).
    EXPECT_TRUE(UnlockMap(QStringLiteral("Карта"), "", terminate, 10ms));
    EXPECT_EQ(terminations, 0);
  }
  {
    test::TMessageCatcher messages;
    ScriptEntries({"a", "b", "c"});
    EXPECT_FALSE(UnlockMap(QStringLiteral("Карта"), kSecret, terminate, 10ms));
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(messages.Texts.size(), 1);
  }
  {
    test::TMessageCatcher messages;
    ScriptEntries({nullptr});
    EXPECT_FALSE(UnlockMap(QStringLiteral("Карта"), kSecret, terminate, 10ms));
    EXPECT_EQ(terminations, 2);
    EXPECT_TRUE(messages.Texts.empty());
  }
  {
    ScriptEntries({"Secret"});
    EXPECT_TRUE(UnlockMap(QStringLiteral("Карта"), kSecret, terminate, 10ms));
    EXPECT_EQ(terminations, 2);
  }
}

TEST(UnlockMap, DefaultTerminationEndsTheMainLoopEvenAfterAModalMessage) {
  RequestApplicationEnd();
  EXPECT_TRUE(ApplicationEndRequested());
  // A message box shown before the main loop (an error of a later start-up
  // step) keeps its time and does not swallow the request.
  QDialog message;
  QTimer::singleShot(150ms, &message, &QDialog::accept);
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(message.exec(), QDialog::Accepted);
  EXPECT_GE(clock.elapsed(), 140);

  bool timedOut = false;
  QTimer::singleShot(3000ms, [&] {
    timedOut = true;
    QCoreApplication::exit(99);
  });
  // Scripts can tell a map that stayed locked from a normal end.
  EXPECT_EQ(QCoreApplication::exec(), kLockedMapExitStatus);
  EXPECT_FALSE(timedOut);
  // The request is used up with the loop it ended.
  QTimer::singleShot(100ms, [] { QCoreApplication::exit(7); });
  EXPECT_EQ(QCoreApplication::exec(), 7);
}

}  // namespace
}  // namespace orvix
