/*
 * Follows a web address from the association lists to the command that opens it: a list names a
 * desktop entry, the entry's Exec line is split into arguments, and its field codes are replaced.
 * Each lookup runs inside a TPrivateDesktop whose files the test has written beforehand, and its
 * result comes back as text to compare. The splitting and replacing are mostly tried directly, on
 * entries built in memory.
 */
#include "viewer/desktop_browser.h"

#include <gtest/gtest.h>

#include "private_desktop.h"

namespace orvix {
namespace {

using test::Describe;
using test::TPrivateDesktop;

// Every entry carries a translated name and a second group with an Exec of its own. A reader that
// mixed up the keys or ran on past the first group would return "Веб" or "ignored" and fail the
// comparisons.
std::string Entry(const std::string& exec, const std::string& extra = "") {
  return "[Desktop Entry]\nType=Application\nName=Web\nName[ru]=Веб\nExec=" + exec + "\n" + extra +
         "\n[Desktop Action new]\nExec=ignored\n";
}

std::string Defaults(const std::string& type, const std::string& ids) {
  return "[Default Applications]\n" + type + "=" + ids + "\n";
}

const std::string kHttp = "x-scheme-handler/http";

// The desktop file, name and icon of the default for a type, as one line.
std::string DefaultIn(const TPrivateDesktop& desktop, const std::string& type = kHttp,
                      const std::string& currentDesktop = "") {
  return desktop.InChild(
      [&] {
        const auto entry = FindDefaultApplication(type);
        // The answer leaves the child as one string, so a missing default needs a word of its own.
        return entry ? entry->Path + " " + entry->Name + " " + entry->Icon : "none";
      },
      currentDesktop);
}

TEST(DesktopDefaults, TheUsersChoiceOfTheirOwnOrTheSystemsEntries) {
  TPrivateDesktop desktop;
  const std::string web = desktop.Program("web");
  // The two lists name entries in different directories, so the path in the answer shows which
  // list was followed.
  desktop.Write("share/applications/alpha.desktop", Entry(web + " %u", "Icon=alpha-icon"));
  desktop.Write("data/applications/gamma.desktop", Entry(web + " %u"));
  desktop.Write("etc/mimeapps.list", Defaults(kHttp, "gamma.desktop"));
  desktop.Write("config/mimeapps.list", Defaults(kHttp, "alpha.desktop"));
  // The user's own choice beats the system's; the entry's name is the unlocalised one.
  EXPECT_EQ(DefaultIn(desktop), desktop.Path("share/applications/alpha.desktop") + " Web alpha-icon");
  // A desktop's own list beats the common one, for that desktop only.
  desktop.Write("config/kde-mimeapps.list", Defaults(kHttp, "gamma.desktop"));
  // This entry has no Icon line, hence the expected text ends with the blank before an empty icon.
  EXPECT_EQ(DefaultIn(desktop, kHttp, "KDE"), desktop.Path("data/applications/gamma.desktop") + " Web ");
  // Other types do not answer for this one.
  EXPECT_EQ(DefaultIn(desktop, "x-scheme-handler/gopher"), "none");
}

TEST(DesktopDefaults, NoDefaultWithoutAnInstalledProgram) {
  TPrivateDesktop desktop;
  desktop.Write("config/mimeapps.list", Defaults(kHttp, "web.desktop"));
  // The entry itself is found, but no program is ever created at bin/gone, and that alone must
  // rule it out as the default.
  desktop.Write("share/applications/web.desktop", Entry(desktop.Path("bin/gone") + " %u"));
  EXPECT_EQ(DefaultIn(desktop), "none");
}

TEST(DesktopExec, SplitsQuotedArgumentsAndReplacesFieldCodes) {
  const std::string url = "https://www.example.com/";
  // Exec stays empty here and is filled in by each case; the path, name and icon are what %k, %c
  // and %i expand to.
  const TDesktopEntry base{"/usr/share/applications/web.desktop", "", "Web", "web-icon"};
  // The address replaces %u or %U, even inside a word, and is appended where neither occurs. %i
  // gives two arguments, "--icon" and the icon's name, while %f, %d and %m vanish without leaving
  // an empty argument, unlike a quoted "". So "env A=1 web %f %d %m" becomes env with A=1, web and
  // the address, and "%f" alone leaves no program and gives no command.
  const struct {
    const char* Exec;
    std::optional<TLaunchCommand> Command;
  } cases[] = {
      {"web %u", TLaunchCommand{"web", {url}}},
      {"web", TLaunchCommand{"web", {url}}},  // no place for the address: appended
      {"\"/opt/My Web/run\" --new-window %U", TLaunchCommand{"/opt/My Web/run", {"--new-window", url}}},
      {"web --url=%u", TLaunchCommand{"web", {"--url=" + url}}},
      {"web %i %c %k 100%%", TLaunchCommand{"web", {"--icon", "web-icon", "Web", base.Path, "100%", url}}},
      {"web \"say \\\"hi\\\" \\\\ \\$HOME\"", TLaunchCommand{"web", {"say \"hi\" \\ $HOME", url}}},
      {"env A=1 web %f %d %m", TLaunchCommand{"env", {"A=1", "web", url}}},
      {"web \"\" %u", TLaunchCommand{"web", {"", url}}},
      {"  web \t %u  ", TLaunchCommand{"web", {url}}},
      {"", std::nullopt},
      {"%f", std::nullopt},
  };
  for (const auto& c : cases) {
    TDesktopEntry entry = base;
    entry.Exec = c.Exec;
    EXPECT_EQ(ExpandDesktopExec(entry, url), c.Command) << c.Exec;
  }
  // Shell characters in the address stay one literal argument.
  TDesktopEntry entry = base;
  entry.Exec = "web %u";
  EXPECT_EQ(ExpandDesktopExec(entry, "https://x/;rm -rf ~")->Arguments, std::vector<std::string>{"https://x/;rm -rf ~"});
}

TEST(DesktopExec, KeyFileEscapesAreResolvedBeforeSplitting) {
  TPrivateDesktop desktop;
  const std::string web = desktop.Program("web");
  desktop.Write("config/mimeapps.list", Defaults(kHttp, "web.desktop"));
  // The file holds a backslash and an s, the key file's escape for a blank. Resolved first, it
  // separates the program from --private; resolved after splitting, both would remain one word and
  // no such program would be found.
  desktop.Write("share/applications/web.desktop", Entry(web + "\\s--private %u"));
  EXPECT_EQ(desktop.InChild([] { return Describe(FindBrowserLaunch("http://a/")); }),
            Describe(TLaunchCommand{web, {"--private", "http://a/"}}));
}

TEST(FindBrowserLaunch, UsesTheSchemesHandlerThenTheBrowser) {
  TPrivateDesktop desktop;
  const std::string web = desktop.Program("web"), secure = desktop.Program("secure"), mail = desktop.Program("mail");
  desktop.Write("share/applications/web.desktop", Entry(web + " %u"));
  desktop.Write("share/applications/secure.desktop", Entry(secure + " %u"));
  desktop.Write("share/applications/mail.desktop", Entry(mail + " %u"));
  desktop.Write("config/mimeapps.list", "[Default Applications]\nx-scheme-handler/http=web.desktop\n"
                                        "x-scheme-handler/https=secure.desktop\nx-scheme-handler/mailto=mail.desktop\n");
  // Called again after each rewrite of the list, so the same three addresses are looked up under
  // the new associations.
  const auto programs = [&] {
    return desktop.InChild([] {
      std::string text;
      // The capitals in HTTPS show that the scheme is matched regardless of case, while the
      // address is passed on unchanged.
      for (const char* address : {"http://a/", "HTTPS://a/", "mailto:s@example.org"})
        text += Describe(FindBrowserLaunch(address)) + "\n";
      return text;
    });
  };
  EXPECT_EQ(programs(), "<" + web + "> <http://a/>\n<" + secure + "> <HTTPS://a/>\n<" + mail +
                            "> <mailto:s@example.org>\n");
  // Without a mail program the browser gets the mail address.
  desktop.Write("config/mimeapps.list", "[Default Applications]\ntext/html=web.desktop\n");
  // Only text/html has a handler now, so http and https fall back to it just as mailto does.
  EXPECT_EQ(programs(), "<" + web + "> <http://a/>\n<" + web + "> <HTTPS://a/>\n<" + web +
                            "> <mailto:s@example.org>\n");
  // With an empty list there is neither a scheme handler nor a browser to fall back to.
  desktop.Write("config/mimeapps.list", "");
  EXPECT_EQ(desktop.InChild([] { return Describe(FindBrowserLaunch("http://a/")); }), "none");
}

}  // namespace
}  // namespace orvix
