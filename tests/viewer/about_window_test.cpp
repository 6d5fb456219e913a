/*
 * Checks the about window's rounded outline, its two link areas, dragging by the picture and the
 * close button. The outline is first tested as a plain function of the size, without a window. The
 * other tests share a fixture that shows a real form and replaces its OpenSite callback with one
 * that collects addresses in Opened, so a click leaves a record instead of starting a browser.
 * Mouse input comes from QTest or from hand-built events sent directly to a widget.
 */
#include "viewer/about_window.h"

#include "qt_test_support.h"
#include "viewer/maker_addresses.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

namespace orvix {
namespace {

TEST(AboutWindowRegion, RoundsTheFourCorners) {
  // The cases pin the outline row by row. Row 0 starts at x = 6 and, mirrored in a width of 320,
  // ends at 313; row 1 starts at 3 and row 6 at 0. The bottom mirrors the top, so row 187 of 193
  // is cut like row 5.
  const QRegion region = AboutWindowRegion(QSize(320, 193));
  const struct {
    QPoint Point;
    bool Inside;
  } cases[] = {
      {{0, 0}, false},    {{5, 0}, false},     {{6, 0}, true},      {{313, 0}, true},   {{314, 0}, false},
      {{2, 1}, false},    {{3, 1}, true},      {{0, 5}, false},     {{1, 3}, true},     {{0, 6}, true},
      {{319, 6}, true},   {{319, 186}, true},  {{319, 187}, false}, {{318, 187}, true}, {{160, 192}, true},
      {{5, 192}, false},  {{314, 192}, false}, {{313, 192}, true},  {{160, 96}, true},  {{320, 100}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(region.contains(c.Point), c.Inside) << c.Point.x() << "," << c.Point.y();
}

class AboutWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    About.OpenSite = [this](const std::string& url) { Opened.push_back(url); };
    About.move(100, 100);
    About.show();
  }
  // Presses, moves by `delta` and releases the left button at a client point.
  void Drag(QPoint at, QPoint delta) {
    // sendEvent does no hit testing, so the receiver is looked up here: a child under the point,
    // or the form itself where childAt finds none.
    QWidget* target = About.childAt(at) ? About.childAt(at) : &About;
    const QPoint local = target->mapFrom(&About, at);
    // Taken once before the press, because mapToGlobal gives another result as soon as the window
    // has moved.
    const QPoint global = About.mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    // A move has no button that caused it, but the left one is listed as held. In the release it
    // is the other way round.
    QMouseEvent move(QEvent::MouseMove, local + delta, global + delta, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, local + delta, global + delta, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &release);
  }
  TMapViewerAboutForm About;
  std::vector<std::string> Opened;
};

TEST_F(AboutWindowTest, LinkAreasOpenTheMakersSiteAndOnlyThey) {
  EXPECT_EQ(About.size(), QSize(320, 193));
  EXPECT_EQ(About.Logo->geometry(), QRect(53, 6, 168, 13));
  EXPECT_EQ(About.LinkSite->geometry(), QRect(1, 152, 145, 14));
  EXPECT_EQ(About.Logo->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(About.LinkSite->toolTip(), QStringLiteral("Вызов в браузере Интернет\nсайта ООО \"ОрвиксСофт\"\n") +
                                           QString::fromStdString(MakerWebAddress()));
  QTest::mouseClick(About.Logo, Qt::LeftButton);
  EXPECT_EQ(Opened.size(), 1u);
  // A double click opens the site once.
  const QPoint at(10, 7);
  // The order in which Qt reports a double click: the second press arrives as MouseButtonDblClick.
  // Opened grows from 1 to 2 over the four events.
  for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                          QEvent::MouseButtonRelease}) {
    const auto buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, About.LinkSite->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(About.LinkSite, &event);
  }
  EXPECT_EQ(Opened.size(), 2u);
  // A press on a link that ends outside it is no click; the picture is no link.
  QTest::mousePress(About.Logo, Qt::LeftButton, {}, QPoint(5, 5));
  // The logo is 13 pixels high, so y = 40 is well below it. The release still goes to the logo, as
  // it does when a pressed widget holds the mouse.
  QTest::mouseRelease(About.Logo, Qt::LeftButton, {}, QPoint(5, 40));
  QTest::mouseClick(&About, Qt::LeftButton, {}, QPoint(200, 100));
  EXPECT_EQ(Opened, (std::vector<std::string>{MakerWebAddress(), MakerWebAddress()}));
  EXPECT_TRUE(About.isVisible());
  // The build's own addresses, not the reserved placeholder domains.
  for (const std::string& address : {MakerWebAddress(), MakerSupportMail()}) {
    EXPECT_EQ(address.find("example."), std::string::npos) << address;
    EXPECT_FALSE(address.empty());
  }
}

TEST_F(AboutWindowTest, DragPointsAreEverythingButTheLinkAreas) {
  // The points sit on both sides of the link edges: the logo covers x 53 to 220 and y 6 to 18, the
  // site link x 1 to 145 and y 152 to 165. (0, 0) counts as a drag point although the rounded
  // outline leaves it out.
  const struct {
    QPoint Point;
    bool Drags;
  } cases[] = {{{52, 6}, true},   {{53, 6}, false},   {{220, 18}, false}, {{221, 18}, true},
               {{53, 19}, true},  {{1, 152}, false},  {{145, 165}, false}, {{146, 152}, true},
               {{1, 166}, true},  {{200, 100}, true}, {{0, 0}, true}};
  for (const auto& c : cases)
    EXPECT_EQ(About.IsDragPoint(c.Point), c.Drags) << c.Point.x() << "," << c.Point.y();
}

TEST_F(AboutWindowTest, DraggingThePictureMovesTheWindowButNotFromALink) {
  const QPoint start = About.pos();
  Drag(QPoint(200, 100), QPoint(30, 20));
  EXPECT_EQ(About.pos(), start + QPoint(30, 20));
  Drag(QPoint(60, 10), QPoint(30, 20));  // inside the logo link
  // Unchanged from the first drag: the second one adds nothing to the position.
  EXPECT_EQ(About.pos(), start + QPoint(30, 20));
}

TEST_F(AboutWindowTest, ShowsTheRoundedPictureAndTheCloseButton) {
  EXPECT_EQ(About.mask(), AboutWindowRegion(About.size()));
  EXPECT_EQ(About.Button1->geometry(), QRect(234, 159, 77, 25));
  EXPECT_TRUE(About.Button1->isDefault());
  // Taken before the click below hides the window.
  test::SaveScreenshot(About, QStringLiteral("about_window.png"));
  QTest::mouseClick(About.Button1, Qt::LeftButton);
  EXPECT_FALSE(About.isVisible());
}

}  // namespace
}  // namespace orvix
