// The oval hint window and the application's hint machinery that shows it
// for a control's tooltip.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>
#include <QToolTip>
#include <QWidget>

#include "ui/application_hints.h"
#include "ui/hint_manager.h"
#include "ui/oval_hint_window.h"

namespace orvix {
namespace {

// The full screen rectangle, not the part that desktop panels leave free. QRect's right() and
// bottom() are inclusive: on a screen 1280 pixels wide that starts at 0, right() is 1279.
QRect Desk() { return QGuiApplication::primaryScreen()->geometry(); }

TEST(OvalHintWindow, OneWordHintIsStillAnOval) {
  THintManager manager;
  TOvalHintWindow window;
  // With the proposed point at (100, 100), the geometry expected below starts at (110, 94), which
  // is 10 pixels to the right and 6 up.
  window.ActivateHint(QRect(100, 100, 1, 1), QStringLiteral("Карта"), QRect(90, 80, 24, 24));
  const TOvalHintLayout& l = window.Layout();
  const int lineHeight = window.fontMetrics().height();
  EXPECT_GE(l.TextRect.width(), 2 * lineHeight);
  EXPECT_GT(l.Ellipse().width(), l.Ellipse().height());
  // Placed right of and above the proposed point, sized to the bubble.
  EXPECT_EQ(window.geometry(), QRect(QPoint(110, 94), l.Size));
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(l.TailRight);
}

TEST(OvalHintWindow, NearTheRightScreenEdgeGoesLeftOfTheControlTailRight) {
  THintManager manager;
  TOvalHintWindow window;
  const QRect control(Desk().right() - 30, 10, 24, 24);
  window.ActivateHint(QRect(Desk().right() - 20, 40, 1, 1), QStringLiteral("Справка о программе"), control);
  const TOvalHintLayout& l = window.Layout();
  EXPECT_TRUE(l.TailRight);
  // right() + 1 is the column just past the control. If the screen's last column is 1279, the
  // control spans 1249 to 1272 and the window must end just before column 1263, whatever its
  // width.
  EXPECT_EQ(window.x(), control.right() + 1 - l.Size.width() - 10);
  EXPECT_EQ(l.TailTip, QPoint(l.Size.width() - 1, 0));
}

TEST(OvalHintWindow, StaysOnTheScreenAtTheBottomAndLeft) {
  THintManager manager;
  TOvalHintWindow window;
  // The proposed point lies 50 pixels left of zero and 5 rows above the last one, with a null
  // control rectangle, so both coordinates have to be corrected.
  window.ActivateHint(QRect(-50, Desk().bottom() - 5, 1, 1), QStringLiteral("Масштаб"), QRect());
  EXPECT_EQ(window.geometry().bottom(), Desk().bottom());
  EXPECT_EQ(window.x(), Desk().left());
}

class HintMachinery : public testing::Test {
protected:
  void SetUp() override {
    manager = std::make_unique<THintManager>();
    // Waits of 80 ms in the tests leave room for this 20 ms pause. The hide pause of 5000 ms
    // outlasts them, so a hint that vanishes did so for another reason.
    manager->SetHintPause(20);
    manager->SetHintShortPause(5);
    manager->SetHintHidePause(5000);
    manager->SetAppShowHint(true);
    manager->SetStyle(THintStyle::hsOval);
    host.resize(300, 200);
    // The host owns both children, so the raw pointers need no deletion. As a member declared
    // after the manager, the host is also destroyed before it.
    button = new QToolButton(&host);
    button->setGeometry(10, 10, 40, 30);
    button->setToolTip(QStringLiteral("Показать всю карту|Масштаб по размеру карты"));
    plain = new QWidget(&host);
    plain->setGeometry(100, 10, 40, 30);
    host.show();
  }
  // Runs while the widgets and the manager still exist. The hint machinery is reached through one
  // shared instance, so a hint left pending here could carry over into the next test.
  void TearDown() override {
    TApplicationHints::Instance().CancelHint();
    manager->SetStyle(THintStyle::hsStandard);
  }

  // Sends the event straight to the widget without moving the real pointer. Delivery is
  // synchronous, so a test may check the effect on the next line.
  static void Move(QWidget* w, QPoint local = {5, 5}) {
    QMouseEvent e(QEvent::MouseMove, QPointF(local), QPointF(w->mapToGlobal(local)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
  }
  // Keeps the event loop turning, because the hint timers cannot fire during a plain sleep.
  static void Wait(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  static bool OvalShown() {
    const TOvalHintWindow* w = TApplicationHints::Instance().OvalWindow();
    return w && w->isVisible();
  }

  std::unique_ptr<THintManager> manager;
  QWidget host;
  QToolButton* button = nullptr;
  QWidget* plain = nullptr;
};

TEST_F(HintMachinery, ShowsAToolTipInTheOvalWindowAfterThePause) {
  Move(button);
  EXPECT_FALSE(OvalShown());  // not before the pause
  Wait(80);
  ASSERT_TRUE(OvalShown());
  EXPECT_EQ(TApplicationHints::Instance().HintControl(), button);
  EXPECT_EQ(TApplicationHints::Instance().OvalWindow()->Text(), QStringLiteral("Показать всю карту"));
  // The tail's tip is near the pointer: below and right of it.
  const TOvalHintWindow* w = TApplicationHints::Instance().OvalWindow();
  // Both points are in screen coordinates, so the difference is the tip's offset from the pointer.
  // manhattanLength() adds the two distances: an offset of (10, 25) counts as 35 and passes.
  const QPoint tip = w->mapToGlobal(w->Layout().TailTip) - button->mapToGlobal(QPoint(5, 5));
  EXPECT_GE(tip.x(), 0);
  EXPECT_LE(tip.manhattanLength(), 40);

  // A widget without a tooltip hides it; a click keeps it hidden.
  Move(plain);
  EXPECT_FALSE(OvalShown());
  Move(button);
  Wait(80);
  EXPECT_TRUE(OvalShown());
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(button->mapToGlobal(QPoint(5, 5))),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(button, &press);
  EXPECT_FALSE(OvalShown());
  Move(button, {6, 6});
  Wait(80);
  EXPECT_FALSE(OvalShown());
}

TEST_F(HintMachinery, MenuItemsWithTooltipsUseTheOvalWindowToo) {
  QMenu menu;
  menu.setToolTipsVisible(true);
  QAction* print = menu.addAction(QStringLiteral("Печать"));
  print->setToolTip(QStringLiteral("Печать карты на одной странице"));
  QAction* exit = menu.addAction(QStringLiteral("Выход"));
  exit->setToolTip(QStringLiteral("Выход из программы"));
  // Longer than the 100 ms waited after moving to the second item, so that item's hint can appear
  // in time only through the 5 ms short pause.
  manager->SetHintPause(400);
  menu.popup(QPoint(200, 200));
  Wait(20);
  Move(&menu, menu.actionGeometry(print).center());
  Wait(500);
  ASSERT_TRUE(OvalShown());
  // The hint control is the menu for both items, so the text is what tells their hints apart.
  EXPECT_EQ(TApplicationHints::Instance().HintControl(), &menu);
  EXPECT_EQ(TApplicationHints::Instance().OvalWindow()->Text(), print->toolTip());
  // While a hint shows, the next item's follows after the short pause.
  Move(&menu, menu.actionGeometry(exit).center());
  EXPECT_FALSE(OvalShown());
  Wait(100);
  EXPECT_TRUE(OvalShown());
  EXPECT_EQ(TApplicationHints::Instance().OvalWindow()->Text(), exit->toolTip());
  menu.close();
}

TEST_F(HintMachinery, HidesAfterTheHidePause) {
  manager->SetHintHidePause(300);
  Move(button);
  // The hint appears after about 20 ms and is due to go at about 320 ms: this check falls at 100
  // ms, the next at 600 ms.
  Wait(100);
  EXPECT_TRUE(OvalShown());
  Wait(500);
  EXPECT_FALSE(OvalShown());
}

TEST_F(HintMachinery, NoHintsWhenSwitchedOffOrInTheStandardStyle) {
  manager->SetAppShowHint(false);
  Move(button);
  Wait(80);
  EXPECT_FALSE(OvalShown());
  manager->SetAppShowHint(true);
  manager->SetStyle(THintStyle::hsStandard);
  // Leaves the button first, so that the next move enters it anew under the changed settings.
  Move(plain);
  Move(button);
  Wait(80);
  EXPECT_FALSE(OvalShown());
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), QStringLiteral("Показать всю карту"));
}

}  // namespace
}  // namespace orvix
