// The application's message boxes: their caption and the window they sit over.

#include "viewer/simple_message.h"

#include <QMessageBox>
#include <gtest/gtest.h>

#include "qt_test_support.h"
#include "viewer/about_window.h"
#include "viewer/goto_web.h"

namespace orvix {
namespace {

struct TShownBox {
  QString Caption;
  QString Text;
  QWidget* Owner = nullptr;
  QRect Place;
};

// Shows a message through `Show` and notes what the box was.
TShownBox ShownBox(const std::function<void()>& Show) {
  TShownBox shown;
  // The handler is set up before Show because the box is modal: Show stays inside it until accept
  // closes the box. The values are copied while the box is still open.
  test::WhenModalShows<QMessageBox>([&shown](QMessageBox* Box) {
    shown = {Box->windowTitle(), Box->text(), Box->parentWidget(), Box->frameGeometry()};
    Box->accept();
  });
  Show();
  return shown;
}

TEST(SimpleMessageTest, BoxesAreCaptionedWithTheApplicationTitle) {
  EXPECT_EQ(ShownBox([] { ShowSimpleMessage(QStringLiteral("один")); }).Caption, QStringLiteral("OrvixViewer"));
  SetApplicationTitle(QString::fromUtf8("Карта области"));
  EXPECT_EQ(ShownBox([] { ShowSimpleMessage(QStringLiteral("два")); }).Caption, QString::fromUtf8("Карта области"));
  // An empty title brings the default caption back, which also undoes the application-wide change
  // for tests that run later in this process.
  SetApplicationTitle({});
  EXPECT_EQ(ApplicationTitle(), QStringLiteral("OrvixViewer"));
}

TEST(SimpleMessageTest, TheAboutWindowsNoBrowserBoxSitsOverTheAboutWindow) {
  TMapViewerAboutForm about;
  about.OpenSite = [](const std::string& Url) {
    // No launch command is ever found, so opening the site ends in the message box under test and
    // starts no browser.
    TGotoWeb none([](const std::string&) { return std::optional<TLaunchCommand>(); },
                  [](const TLaunchCommand&) { return false; });
    OpenWebSite(none, Url);
  };
  TShownBox shown;
  // This handler runs inside about.exec(), and ShownBox nests a second modal box in it. The final
  // accept ends exec, without which the test would hang.
  test::WhenModalShows<TMapViewerAboutForm>([&](TMapViewerAboutForm* About) {
    shown = ShownBox([About] { About->LogoClick(); });
    About->accept();
  });
  about.exec();
  EXPECT_EQ(shown.Text, QString::fromUtf8("Не найден ни один установленный браузер Интернет"));
  EXPECT_EQ(shown.Owner, &about);
  // Over the about window's middle, not in the screen's corner.
  const QPoint off = shown.Place.center() - about.frameGeometry().center();
  // The distance is |x| + |y|: an offset of (2, -2) passes with 4, while (3, 2) fails with 5.
  EXPECT_LE(off.manhattanLength(), 4) << off.x() << ", " << off.y();
}

}  // namespace
}  // namespace orvix
