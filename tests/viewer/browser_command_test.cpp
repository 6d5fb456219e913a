#include "viewer/browser_command.h"

#include "storage/registry.h"

#include <gtest/gtest.h>

namespace orvix {
namespace {

constexpr auto kClasses = TRegistryScope::System;

// Default values of keys; a null value creates the key without one.
struct TKey {
  const char* Path;
  const char* Default;
};

std::string FindIn(std::initializer_list<TKey> keys) {
  TMemoryRegistry registry;
  for (const auto& key : keys) {
    if (key.Default)
      registry.WriteString(kClasses, key.Path, "", key.Default);
    else
      registry.CreateKey(kClasses, key.Path);
  }
  return FindBrowserCommand(TRegistryFileTypes(registry, kClasses));
}

TEST(FindBrowserCommand, FollowsExtensionsFileTypesAndOwnCommands) {
  const char* browser = "\"C:\\Program Files\\Browser.exe\" -nohome \"%1\"";
  const char* cleaned = "\"C:\\Program Files\\Browser.exe\" -nohome \"\"";
  EXPECT_EQ(FindIn({}), "");
  EXPECT_EQ(FindIn({{".HTM", "htmlfile"}, {"htmlfile\\shell\\open\\command", browser}}), cleaned);
  // The file type has no command: the extension's own one counts.
  EXPECT_EQ(FindIn({{".HTM", "htmlfile"}, {".HTM\\shell\\open\\command", "own.exe %1"}}), "own.exe ");
  // An extension without type, or whose type and own key give nothing, passes to the next one.
  EXPECT_EQ(FindIn({{".HTM", nullptr}, {".HTML", "page"}, {"page\\shell\\open\\command", "b.exe"}}), "b.exe");
  EXPECT_EQ(FindIn({{".HTM", "dead"}, {"dead\\shell\\open\\command", ""}, {".SHTM", nullptr},
                    {".SHTM\\shell\\open\\command", "last.exe"}}),
            "last.exe");
  // The earlier extension wins over a later one.
  EXPECT_EQ(FindIn({{".SHTML\\shell\\open\\command", "late.exe"}, {".HTML\\shell\\open\\command", "early.exe"}}),
            "early.exe");
}

TEST(FindBrowserCommand, RemovesPlaceholdersButNotATrailingPercent) {
  const struct {
    const char* Command;
    const char* Cleaned;
  } cases[] = {{"b.exe %1 %L", "b.exe  "}, {"b.exe %%1", "b.exe 1"}, {"b.exe 100%", "b.exe 100%"}, {"%1", ""}};
  for (const auto& c : cases)
    EXPECT_EQ(FindIn({{".HTM\\shell\\open\\command", c.Command}}), c.Cleaned) << c.Command;
}

TEST(SplitBrowserCommand, CutsAfterTheLastProgramExtension) {
  const struct {
    const char* Command;
    TBrowserProgram Split;
  } cases[] = {
      {"\"C:\\Program Files\\Browser.exe\" -nohome \"\"", {"C:\\PROGRAM FILES\\BROWSER.EXE", "-NOHOME \"\""}},
      {"c:\\win\\browser.exe", {"C:\\WIN\\BROWSER.EXE", ""}},
      {"C:\\TOOLS\\OPEN.BAT ", {"C:\\TOOLS\\OPEN.BAT", ""}},
      {"C:\\A.EXE\\B.COM -x", {"C:\\A.EXE\\B.COM", "-X"}},
      // Neither of the extensions: the first word is the program.
      {"\"/usr/bin/web browser\" --new", {"/USR/BIN/WEB BROWSER", "--NEW"}},
      {"browser --new", {"BROWSER", "--NEW"}},
      {"", {"", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitBrowserCommand(std::string(c.Command)), c.Split) << c.Command;
}

TEST(SplitBrowserCommand, LookupRemembersTheParameters) {
  TMemoryRegistry registry;
  registry.WriteString(kClasses, ".HTM", "", "htmlfile");
  registry.WriteString(kClasses, "htmlfile\\shell\\open\\command", "",
                       "\"C:\\Program Files\\Browser.exe\" -nohome \"%1\"");
  const TRegistryFileTypes types(registry, kClasses);
  EXPECT_TRUE(IsBrowserInstalled(types));
  EXPECT_EQ(SplitBrowserCommand(types), "C:\\PROGRAM FILES\\BROWSER.EXE");
  EXPECT_EQ(BrowserParameters(), "-NOHOME \"\"");
  // The address follows the fixed parameters; the emptied placeholder stays an argument.
  EXPECT_EQ(FindRegistryBrowserLaunch(types, "https://www.example.com/"),
            (TLaunchCommand{"C:\\PROGRAM FILES\\BROWSER.EXE", {"-NOHOME", "", "https://www.example.com/"}}));

  const TMemoryRegistry empty;
  const TRegistryFileTypes none(empty, kClasses);
  EXPECT_FALSE(IsBrowserInstalled(none));
  EXPECT_EQ(SplitBrowserCommand(none), "");
  EXPECT_EQ(BrowserParameters(), "");
  EXPECT_EQ(FindRegistryBrowserLaunch(none, "https://www.example.com/"), std::nullopt);
}

}  // namespace
}  // namespace orvix
