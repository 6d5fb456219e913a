/*
 * Checks the bubble that the quick-info mode shows after a left click: its text, anchor, hide
 * timer and style. The mode asks the container for the text through GetQuickInfo, and an event
 * handler may still empty it. The end of the pause, a view change or a click with no answer
 * removes the bubble, while a switch to another mode merely hides it. Drawing is judged by
 * counting the pixels that differ between two grabbed screens. A separate test covers the
 * formatting codes turned into plain text.
 */
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include "container/formatted_text.h"
#include "container/mode_quick_info.h"
#include "container/standard_modes.h"
#include "container_fixture.h"
#include "input_driver.h"
#include "ui/application_hints.h"
#include "ui/hint_manager.h"

namespace orvix {
namespace {

using testing::ContainerTest;
using testing::DrainRefresher;
using testing::TInputDriver;

// Names the left and the right half of its client area differently, and the
// bottom strip not at all.
class TNamingContainer : public TPatternContainer {
public:
  bool GetQuickInfo(const TFlatPoint& FlatPos, QString& Text) override {
    ++Asked;
    // The halves are defined in client pixels, so the map point is converted back first. The strip
    // below row 250 is tested before the halves and wins over both.
    const TPoint p = FlatToScreen(FlatPos);
    Text = p.Y > 250 ? QString() : p.X < 200 ? QStringLiteral("Запад") : QStringLiteral("Восток");
    return !Text.isEmpty();
  }
  // Counts questions that got no answer as well, so a test can tell that the mode did not ask at
  // all.
  int Asked = 0;
};

// The number of pixels that differ between two pictures of the same size.
int DifferingPixels(const QImage& A, const QImage& B) {
  int n = 0;
  for (int y = 0; y < A.height(); ++y)
    for (int x = 0; x < A.width(); ++x) n += A.pixel(x, y) != B.pixel(x, y);
  return n;
}

class QuickInfoTest : public ContainerTest {
protected:
  void SetUp() override {
    ContainerTest::SetUp();
    // The pause belongs to a shared instance, so TearDown must put it back or later tests would
    // run with the value of this one.
    Saved = TApplicationHints::Instance().HintHidePause();
    N = std::make_unique<TNamingContainer>();
    N->show();
    testing::SetClientSize(*N, 400, 300);
    N->ZoomToFullExtent(TZoomMode::zmNone);
    DrainRefresher();
    N->SetMode(&ModeClassOf<TContainerModeQuickInfo>(), 0, -1, -1);
    Mode = N->FindMode<TContainerModeQuickInfo>();
  }
  void TearDown() override {
    N.reset();
    TApplicationHints::Instance().SetHintHidePause(Saved);
    ContainerTest::TearDown();
  }
  void Click(QPoint At) {
    TInputDriver input(*N);
    input.Click(At);
  }
  QImage Screen() {
    // Repaints first so the grab reflects the current state. The conversion gives both pictures
    // the same format, since DifferingPixels compares whole pixel values.
    N->viewport()->repaint();
    return N->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  // Runs the event loop until the hide timer has fired (bounded).
  void WaitForHideTimer() {
    QElapsedTimer clock;
    clock.start();
    // Needs a timer to exist, so a click must have come first. After three seconds the wait gives
    // up and the caller's own checks decide.
    while (Mode->HideTimer->isActive() && clock.elapsed() < 3000)
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  }

  std::unique_ptr<TNamingContainer> N;
  TContainerModeQuickInfo* Mode = nullptr;
  int Saved = 0;
};

TEST_F(QuickInfoTest, AClickShowsTheTextUntilTheHidePauseEnds) {
  TApplicationHints::Instance().SetHintHidePause(60);
  const QImage before = Screen();
  Click({50, 60});
  EXPECT_EQ(Mode->InfoText, QStringLiteral("Запад"));
  EXPECT_EQ(Mode->InfoPos, (TPoint{50, 60}));
  // The anchor is kept both in pixels and as a map point.
  EXPECT_EQ(Mode->InfoFlatPos, N->ScreenToFlat({50, 60}));
  ASSERT_TRUE(Mode->HideTimer);
  EXPECT_EQ(Mode->HideTimer->interval(), 60);
  // The bound is loose because the size of the bubble depends on the font.
  EXPECT_GT(DifferingPixels(before, Screen()), 200);
  WaitForHideTimer();
  EXPECT_TRUE(Mode->InfoText.isEmpty());
  EXPECT_EQ(DifferingPixels(before, Screen()), 0);
}

TEST_F(QuickInfoTest, ASecondClickReplacesTheBubbleAndRestartsThePause) {
  // Long enough that the pause cannot end while the test runs.
  TApplicationHints::Instance().SetHintHidePause(100000);
  Click({50, 60});
  QTimer* timer = Mode->HideTimer;
  Click({300, 60});
  EXPECT_EQ(Mode->InfoText, QStringLiteral("Восток"));
  EXPECT_EQ(Mode->InfoPos, (TPoint{300, 60}));
  // The second click reuses the timer object instead of creating another one.
  EXPECT_EQ(Mode->HideTimer, timer);
  EXPECT_GT(timer->remainingTime(), 90000);
  // Nothing to say: the bubble goes, the timer is not restarted.
  Click({300, 280});
  EXPECT_TRUE(Mode->InfoText.isEmpty());
  // Row 280 lies in the strip without a name: the text is emptied, but the position is still that
  // of the click before.
  EXPECT_EQ(Mode->InfoPos, (TPoint{300, 60}));
}

TEST_F(QuickInfoTest, AViewChangeDropsTheBubbleForGood) {
  TApplicationHints::Instance().SetHintHidePause(60);
  Click({50, 60});
  N->ZoomInStep(TPoint{200, 150}, TZoomMode::zmNone, false);
  DrainRefresher();
  // The text is gone as soon as the view has changed, without waiting for the 60 ms; the timer
  // firing later must not alter the picture.
  EXPECT_TRUE(Mode->InfoText.isEmpty());
  const QImage after = Screen();
  WaitForHideTimer();
  EXPECT_EQ(DifferingPixels(after, Screen()), 0);
}

TEST_F(QuickInfoTest, TheEventMayEmptyTheTextAndOtherButtonsAreLeftAlone) {
  // The container itself has a text for 50,60 and the handler clears it. The timer is started all
  // the same, with nothing to show.
  N->OnGetQuickInfo = [](TCustomContainer&, const TFlatPoint&, QString& Text) { Text.clear(); };
  const QImage before = Screen();
  Click({50, 60});
  EXPECT_TRUE(Mode->InfoText.isEmpty());
  ASSERT_TRUE(Mode->HideTimer);
  EXPECT_TRUE(Mode->HideTimer->isActive());
  EXPECT_EQ(DifferingPixels(before, Screen()), 0);

  N->OnGetQuickInfo = nullptr;
  const int asked = N->Asked;
  bool handled = false;
  // Called directly in order to see the flag: the mode must leave it false, so that the container
  // can use the right button itself.
  Mode->MouseDown(TMouseButton::mbRight, 0, 50, 60, handled);
  EXPECT_FALSE(handled);
  EXPECT_EQ(N->Asked, asked);
}

TEST_F(QuickInfoTest, AnotherModeHidesTheBubbleUntilThisOneReturns) {
  TApplicationHints::Instance().SetHintHidePause(100000);
  const QImage before = Screen();
  Click({50, 60});
  const QImage shown = Screen();
  N->SetMode(&ModeClassOf<TContainerModePan>(), 0, -1, -1);
  EXPECT_EQ(DifferingPixels(before, Screen()), 0);
  // The mode keeps its text while it is not active, which is why the same bubble is back after the
  // return with no new click.
  EXPECT_EQ(Mode->InfoText, QStringLiteral("Запад"));
  N->SetMode(&ModeClassOf<TContainerModeQuickInfo>(), 0, -1, -1);
  EXPECT_EQ(DifferingPixels(shown, Screen()), 0);
}

TEST_F(QuickInfoTest, TheBubbleFollowsTheHintManagersStyle) {
  TApplicationHints::Instance().SetHintHidePause(100000);
  const QImage before = Screen();
  Click({50, 60});
  const QImage box = Screen();  // no hint manager: the plain box
  THintManager manager;
  // The bubble already on show takes the new style at the next paint; no second click is made.
  manager.SetStyle(THintStyle::hsOval);
  const QImage oval = Screen();
  EXPECT_GT(DifferingPixels(box, oval), 100);
  // Both start at the anchor and lie right of and below it.
  for (const QImage* shot : {&box, &oval}) {
    // Starts at the window size, beyond every pixel, so a picture without a bubble fails the upper
    // bounds below. Those bounds leave two pixels for the outline.
    int left = 400, top = 300;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x)
        if (shot->pixel(x, y) != before.pixel(x, y)) left = std::min(left, x), top = std::min(top, y);
    EXPECT_GE(left, 50);
    EXPECT_LE(left, 52);
    EXPECT_GE(top, 60);
    EXPECT_LE(top, 62);
  }
}

TEST(FormattedTextTest, CodesGiveWayToPlainText) {
  // Paired codes vanish, $N becomes a line break and $$ a single dollar sign. A dollar sign before
  // any other character, such as the 5 here, or at the end of the text stays as it is.
  const struct {
    const char* Formatted;
    const char* Plain;
  } cases[] = {
      {"Москва; река Москва", "Москва; река Москва"},
      {"$BМосква$b, столица", "Москва, столица"},
      {"$Iкурсив$i и $Uлиния$u", "курсив и линия"},
      {"строка$Nвторая", "строка\nвторая"},
      {"цена 5$$", "цена 5$"},
      {"$5 и $", "$5 и $"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormattedToPlainText(QString::fromUtf8(c.Formatted)), QString::fromUtf8(c.Plain))
        << c.Formatted;
}

}  // namespace
}  // namespace orvix
