/*
 * Checks which addresses lead to a launched command and which failures reach the user as messages.
 * Each test builds a TGotoWeb on a fake desktop, whose lookup callback turns an address into a
 * command and whose launch callback records that command and gives a preset answer. The tests then
 * compare the recorded commands, and where messages matter the caught texts, with what the case
 * expects.
 */
#include "viewer/goto_web.h"

#include "qt_test_support.h"
#include "viewer/maker_addresses.h"
#include "viewer/texts.h"

#include <gtest/gtest.h>

namespace orvix {
namespace {

// A browser lookup and launcher that record what they were asked.
struct TFakeDesktop {
  bool HasBrowser = true;
  bool StartSucceeds = true;
  std::vector<std::string> Looked;
  std::vector<TLaunchCommand> Started;

  // Both callbacks hold this, so the fake must stay in place and outlive the TGotoWeb made from
  // it.
  TGotoWeb Make() {
    return TGotoWeb(
        [this](const std::string& address) -> std::optional<TLaunchCommand> {
          Looked.push_back(address);
          if (!HasBrowser) return std::nullopt;
          return TLaunchCommand{"web", {address}};
        },
        [this](const TLaunchCommand& command) {
          // Recorded before the answer, so a failed start still counts: the "start fails" case
          // expects one start and one message.
          Started.push_back(command);
          return StartSucceeds;
        });
  }
};

TEST(OpenWebSite, TellsTheUserWhatWentWrongAndStartsOnlyWithABrowser) {
  const struct {
    const char* Name;
    bool HasBrowser;
    bool StartSucceeds;
    QStringList Messages;
    std::size_t Starts;
  } cases[] = {
      {"no browser", false, true, {QString::fromUtf8(texts::kNoBrowserInstalled)}, 0},
      {"start fails", true, false, {QString::fromUtf8(texts::kBrowserStartFailed)}, 1},
      {"opens", true, true, {}, 1},
  };
  for (const auto& c : cases) {
    // The catcher must exist before the call that may show a message.
    test::TMessageCatcher messages;
    TFakeDesktop desktop{c.HasBrowser, c.StartSucceeds, {}, {}};
    TGotoWeb web = desktop.Make();
    OpenWebSite(web, "https://www.example.com/");
    EXPECT_EQ(messages.Texts, c.Messages) << c.Name;
    ASSERT_EQ(desktop.Started.size(), c.Starts) << c.Name;
    if (c.Starts) {
      EXPECT_EQ(desktop.Started[0], (TLaunchCommand{"web", {"https://www.example.com/"}}));
    }
  }
}

// The scheme's case does not matter. "--new-instance" would reach a browser as an option, not an
// address. Mail addresses are exercised by the support mail test below.
TEST(GotoWeb, OpensOnlyWebAndMailAddresses) {
  const struct {
    const char* Url;
    bool Opens;
  } cases[] = {{"https://www.example.com/", true}, {"HTTP://example.com", true},
               {"--new-instance", false},          {"file:///etc/passwd", false},
               {"https://a b", false},             {"", false}};
  for (const auto& c : cases) {
    TFakeDesktop desktop;
    TGotoWeb web = desktop.Make();
    web.Url = c.Url;
    EXPECT_EQ(web.OpenUrl(), c.Opens) << c.Url;
    // A refusal has to launch nothing as well as return false.
    EXPECT_EQ(desktop.Started.size(), c.Opens ? 1u : 0u) << c.Url;
  }
}

// Mail takes the same lookup and launch path, with a "mailto:" address as the only argument.
TEST(SendSupportMail, WritesToTheMakersAddressAndReportsFailure) {
  for (const bool succeeds : {true, false}) {
    test::TMessageCatcher messages;
    TFakeDesktop desktop{true, succeeds, {}, {}};
    TGotoWeb web = desktop.Make();
    SendSupportMail(web);
    ASSERT_EQ(desktop.Started.size(), 1u);
    EXPECT_EQ(desktop.Started[0].Arguments, std::vector<std::string>{"mailto:" + MakerSupportMail()});
    EXPECT_EQ(messages.Texts, succeeds ? QStringList() : QStringList{QString::fromUtf8(texts::kMailFailed)});
  }
}

}  // namespace
}  // namespace orvix
