/*
 * Checks how a desktop's association files lead to a launch command, without touching the real
 * file system. Desktop() builds the lookup's input from a map of paths to texts, and Entry() and
 * Defaults() write those texts. The tests go along the path in order: association lists name a
 * desktop ID, the ID leads to an entry file, and the entry's Exec line is expanded into a program
 * and arguments. The last test runs the whole chain for addresses with different schemes.
 */
#include "viewer/desktop_browser.h"

#include <gtest/gtest.h>

#include <map>

namespace orvix {
namespace {

const std::string kHomeConfig = "/home/u/.config";
const std::string kHomeData = "/home/u/.local/share";
const std::string kSystemData = "/usr/share";

// A desktop with the given files; everything else cannot be read.
TDesktopFiles Desktop(std::map<std::string, std::string> files, std::vector<std::string> desktops = {}) {
  TDesktopFiles desktop;
  // The order is the precedence: the user's directory comes before the system's in both lists.
  desktop.ConfigDirs = {kHomeConfig, "/etc/xdg"};
  desktop.DataDirs = {kHomeData, kSystemData};
  desktop.CurrentDesktops = std::move(desktops);
  // The closure owns its map, so the returned object stays valid after the arguments are gone. A
  // path missing from the map gives nullopt, the answer for a file that cannot be read.
  desktop.ReadFile = [files = std::move(files)](const std::string& path) -> std::optional<std::string> {
    const auto found = files.find(path);
    if (found == files.end()) return std::nullopt;
    return found->second;
  };
  return desktop;
}

std::string Entry(const std::string& exec, const std::string& extra = "") {
  // The extra text lands inside the main group. The action group after it has an Exec of its own,
  // so a parser that ignored group headers could pick up "ignored" as the command.
  return "[Desktop Entry]\nType=Application\nName=Web\nName[ru]=Веб\nExec=" + exec + "\n" + extra +
         "\n[Desktop Action new]\nExec=ignored\n";
}

std::string Defaults(const std::string& type, const std::string& ids) {
  return "[Default Applications]\n" + type + "=" + ids + "\n";
}

const std::string kHttp = "x-scheme-handler/http";

// Returns "none" when nothing is found, so a failed lookup shows up as a differing string rather
// than as access to an empty optional.
std::string HandlerPath(const TDesktopFiles& files, const std::string& type = kHttp) {
  const auto entry = FindDefaultApplication(files, type);
  return entry ? entry->Path : "none";
}

TEST(DesktopDefaults, ChoosesByPrecedenceOfTheAssociationFiles) {
  const std::map<std::string, std::string> apps = {
      {kSystemData + "/applications/alpha.desktop", Entry("alpha %u")},
      {kSystemData + "/applications/beta.desktop", Entry("beta %u")},
      {kHomeData + "/applications/gamma.desktop", Entry("gamma %u")},
  };
  auto with = [&](std::map<std::string, std::string> extra) {
    // insert() leaves existing keys alone, so a file given by the case would win over a common one
    // with the same path.
    extra.insert(apps.begin(), apps.end());
    return extra;
  };
  // The user's own choice beats the system's.
  EXPECT_EQ(HandlerPath(Desktop(with({{kHomeConfig + "/mimeapps.list", Defaults(kHttp, "beta.desktop;")},
                                      {"/etc/xdg/mimeapps.list", Defaults(kHttp, "alpha.desktop")}}))),
            kSystemData + "/applications/beta.desktop");
  // A desktop's own list beats the common one, for that desktop only.
  const std::map<std::string, std::string> perDesktop = {
      {kHomeConfig + "/kde-mimeapps.list", Defaults(kHttp, "gamma.desktop")},
      {kHomeConfig + "/mimeapps.list", Defaults(kHttp, "alpha.desktop")}};
  EXPECT_EQ(HandlerPath(Desktop(with(perDesktop), {"kde"})), kHomeData + "/applications/gamma.desktop");
  // There is no gnome-mimeapps.list among the files, so the common list decides and names alpha.
  EXPECT_EQ(HandlerPath(Desktop(with(perDesktop), {"gnome"})), kSystemData + "/applications/alpha.desktop");
  // A listed application that is not installed gives way to the next one.
  EXPECT_EQ(HandlerPath(Desktop(with({{kHomeConfig + "/mimeapps.list", Defaults(kHttp, "gone.desktop;beta.desktop")}}))),
            kSystemData + "/applications/beta.desktop");
  // The older file name of the system's defaults still counts.
  EXPECT_EQ(HandlerPath(Desktop(with({{kSystemData + "/applications/defaults.list", Defaults(kHttp, "alpha.desktop")}}))),
            kSystemData + "/applications/alpha.desktop");
  // Other types do not answer for this one.
  EXPECT_EQ(HandlerPath(Desktop(with({{kHomeConfig + "/mimeapps.list", Defaults("text/plain", "alpha.desktop")}}))),
            "none");
}

TEST(DesktopDefaults, FallsBackToAddedAssociationsAndTheCacheMinusRemovedOnes) {
  const std::map<std::string, std::string> files = {
      {kHomeConfig + "/mimeapps.list", "[Removed Associations]\n" + kHttp + "=alpha.desktop;\n"},
      {kSystemData + "/applications/mimeinfo.cache", "[MIME Cache]\n" + kHttp + "=alpha.desktop;beta.desktop;\n"},
      {kSystemData + "/applications/alpha.desktop", Entry("alpha %u")},
      {kSystemData + "/applications/beta.desktop", Entry("beta %u")},
  };
  // The cache names alpha first, but the user's list has removed it for this type, which leaves
  // beta.
  EXPECT_EQ(HandlerPath(Desktop(files)), kSystemData + "/applications/beta.desktop");

  auto added = files;
  added[kSystemData + "/applications/mimeapps.list"] = "[Added Associations]\n" + kHttp + "=beta.desktop\n";
  // The cache now offers just the removed alpha, so beta can come from nowhere but the added
  // associations.
  added[kSystemData + "/applications/mimeinfo.cache"] = "[MIME Cache]\n" + kHttp + "=alpha.desktop\n";
  EXPECT_EQ(HandlerPath(Desktop(added)), kSystemData + "/applications/beta.desktop");
}

TEST(DesktopDefaults, SkipsUnusableEntriesAndFindsNestedOnes) {
  const std::string list = kHomeConfig + "/mimeapps.list";
  const struct {
    const char* Name;
    std::string Entry;
    bool Usable;
  } cases[] = {
      {"plain", Entry("web %u"), true},
      {"hidden", Entry("web %u", "Hidden=true"), false},
      {"link", "[Desktop Entry]\nType=Link\nURL=https://example.com\nExec=web\n", false},
      {"no exec", "[Desktop Entry]\nType=Application\nName=Web\n", false},
      {"exec only in an action", "[Desktop Entry]\nType=Application\n[Desktop Action x]\nExec=web\n", false},
  };
  for (const auto& c : cases) {
    // The list and the ID are the same for each case, so the entry's text alone decides whether an
    // application is found.
    const auto files = Desktop({{list, Defaults(kHttp, "web.desktop")}, {kSystemData + "/applications/web.desktop", c.Entry}});
    EXPECT_EQ(FindDefaultApplication(files, kHttp).has_value(), c.Usable) << c.Name;
  }
  // "vendor-web.desktop" may live in a vendor subdirectory.
  const auto nested = Desktop({{list, Defaults(kHttp, "vendor-web.desktop")},
                               {kSystemData + "/applications/vendor/web.desktop", Entry("web %u")}});
  // The dash in the ID stands for a directory separator here, and the path returned is that of the
  // file actually found.
  EXPECT_EQ(HandlerPath(nested), kSystemData + "/applications/vendor/web.desktop");
  // An ID must not lead out of the applications directories.
  const auto escape = Desktop({{list, Defaults(kHttp, "../../evil.desktop")}, {kSystemData + "/evil.desktop", Entry("evil")}});
  EXPECT_EQ(HandlerPath(escape), "none");
}

TEST(DesktopExec, SplitsQuotedArgumentsAndReplacesFieldCodes) {
  const std::string url = "https://www.example.com/";
  const TDesktopEntry base{"/usr/share/applications/web.desktop", "", "Web", "web-icon"};
  // In the %i case the icon code becomes two arguments, %c the name, %k the entry's path and %% a
  // single percent sign; with no %u in the line, the address goes last. Codes such as %f, %d and
  // %m vanish without leaving an argument, while a quoted "" stays as an empty one. A line that
  // yields no program, such as "%f" alone, gives nullopt.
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
    // A fresh copy for each case, so nothing but Exec differs between them.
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
  // The file holds web\s--private, where \s is the key file escape for a space. Resolved first, it
  // separates the program from its option; if the line were split first, the two would stay one
  // word.
  const auto files = Desktop({{kHomeConfig + "/mimeapps.list", Defaults(kHttp, "web.desktop")},
                              {kSystemData + "/applications/web.desktop", Entry("web\\s--private %u")}});
  EXPECT_EQ(FindBrowserLaunch(files, "http://a/"), (TLaunchCommand{"web", {"--private", "http://a/"}}));
}

TEST(FindBrowserLaunch, UsesTheSchemesHandlerThenTheBrowser) {
  const std::string dir = kSystemData + "/applications/";
  // Desktop() takes the map by value, so it can be changed further down without affecting lookups
  // already made.
  std::map<std::string, std::string> files = {
      {dir + "web.desktop", Entry("web %u")},
      {dir + "secure.desktop", Entry("secure %u")},
      {dir + "mail.desktop", Entry("mail %u")},
      {kHomeConfig + "/mimeapps.list", "[Default Applications]\nx-scheme-handler/http=web.desktop\n"
                                       "x-scheme-handler/https=secure.desktop\nx-scheme-handler/mailto=mail.desktop\n"},
  };
  EXPECT_EQ(FindBrowserLaunch(Desktop(files), "http://a/")->Program, "web");
  // The scheme is matched without regard to case: HTTPS finds the handler registered for https.
  EXPECT_EQ(FindBrowserLaunch(Desktop(files), "HTTPS://a/")->Program, "secure");
  EXPECT_EQ(FindBrowserLaunch(Desktop(files), "mailto:s@example.org"),
            (TLaunchCommand{"mail", {"mailto:s@example.org"}}));
  // Without a mail program the browser gets the mail address.
  files[kHomeConfig + "/mimeapps.list"] = "[Default Applications]\ntext/html=web.desktop\n";
  // The assignment replaced the whole list, so no handler for mailto is left and the one for
  // text/html takes the address unchanged.
  EXPECT_EQ(FindBrowserLaunch(Desktop(files), "mailto:s@example.org"),
            (TLaunchCommand{"web", {"mailto:s@example.org"}}));
  // With no files at all there is neither a scheme handler nor a browser, and the result is empty
  // rather than a command without a program.
  EXPECT_EQ(FindBrowserLaunch(Desktop({}), "http://a/"), std::nullopt);
}

}  // namespace
}  // namespace orvix
