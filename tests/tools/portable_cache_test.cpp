// The portable viewer's cache as a shared machine meets it: a copy planted
// by another user is refused and left alone, a damaged copy is replaced, and
// stale copies go away unless a running viewer holds them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/tools/tool_process.h"

namespace fs = std::filesystem;
using orvix::ReadFile;
using orvix::RunCaught;
using orvix::TRun;

namespace {

// The program under test. Every test here runs it as a separate process and judges it by its exit
// status, its output and what it leaves in the cache folder.
const fs::path kPortableDemo = ORVIX_PORTABLE_DEMO;
// chown takes a bare number, so no account with this id has to exist.
constexpr uid_t kStranger = 4242;

// Single quotes keep the shell from expanding anything in the path. The path itself must not
// contain a single quote, which would end the quoting early.
std::string Quote(const fs::path& path) { return "'" + path.string() + "'"; }

// Gives each test a temporary folder whose cache subfolder is handed to the viewer through
// XDG_CACHE_HOME, so tests share no copies. FRoot is where the viewer keeps its copies, one folder
// per key. SetUp leaves FRoot unmade, so a test chooses whether the viewer creates it or finds one
// prepared by Plant.
class PortableCacheTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/orvix-cache-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    FDir = pattern;
    FCache = FDir / "cache";
    FRoot = FCache / "orvix-viewer";
    fs::create_directories(FCache);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(FDir, ec);
  }
  // `environment` goes unquoted among env's arguments, so it may hold several NAME=value words.
  TRun Start(const std::string& environment = "") const {
    return RunCaught("env XDG_CACHE_HOME=" + Quote(FCache) + " " + environment + " " + Quote(kPortableDemo) + " --about",
                     FDir);
  }
  // The name of the demo's copy, from a first start in a cache of its own.
  std::string KeyName() const {
    // The separate cache keeps FRoot untouched, so a test can still plant a copy before the viewer
    // first sees the real one. The loop relies on that start leaving a single entry; with more,
    // the last one listed would win.
    const fs::path probe = FDir / "probe";
    fs::create_directories(probe);
    RunCaught("env XDG_CACHE_HOME=" + Quote(probe) + " " + Quote(kPortableDemo) + " --about", FDir);
    std::string name;
    for (const auto& e : fs::directory_iterator(probe / "orvix-viewer")) name = e.path().filename().string();
    fs::remove_all(probe);
    return name;
  }
  // Directory order is unspecified, so the names are sorted to let tests compare whole lists.
  std::vector<std::string> RootEntries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(FRoot)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // A viewer of another's making where the copy would be: it would print
  // "planted" instead of the licences.
  void Plant(const fs::path& copy) const {
    // Exactly two entries, bin and ABOUT, end up at the top of the copy; the refusal test counts
    // them to see that nothing was added or removed.
    fs::create_directories(copy / "bin");
    std::ofstream(copy / "ABOUT") << "planted\n";
    std::ofstream(copy / "bin/orvix-viewer") << "#!/bin/sh\necho planted\n";
    fs::permissions(copy / "bin/orvix-viewer", fs::perms::owner_all);
  }

  fs::path FDir, FCache, FRoot;
};

TEST_F(PortableCacheTest, RefusesACacheAnotherUserCouldHaveWritten) {
  const std::string key = KeyName();
  struct TCase {
    const char* Name;
    std::function<void(const fs::path& root)> Make;
  };
  // Each case plants a complete copy under the right key and then spoils one thing about its
  // surroundings, so a refusal can't be put down to a missing copy.
  const std::vector<TCase> cases = {
      {"root owned by another user", [&](const fs::path& root) { Plant(root / key); ::chown(root.c_str(), kStranger, kStranger); }},
      {"copy owned by another user", [&](const fs::path& root) { Plant(root / key); ::chown((root / key).c_str(), kStranger, kStranger); }},
      {"root writable by others", [&](const fs::path& root) { Plant(root / key); fs::permissions(root, fs::perms::all); }},
      {"root a link", [&](const fs::path& root) {
         // The planted copy lives outside the cache and is reached through the link. fs::remove
         // works on root here because the loop has just made it and it is still empty.
         Plant(FDir / "elsewhere" / key);
         fs::remove(root);
         fs::create_directory_symlink(FDir / "elsewhere", root);
       }},
      {"cache folder shared without the sticky bit", [&](const fs::path& root) {
         Plant(root / key);
         fs::permissions(FCache, fs::perms::all);
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Cases change these modes, and the last one opens FCache itself, so both are set again before
    // each case.
    fs::create_directories(FRoot);
    fs::permissions(FRoot, fs::perms::owner_all);
    fs::permissions(FCache, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    c.Make(FRoot);
    struct stat before {};
    // lstat looks at the link itself in the link case, so replacing it with a real folder would
    // show up as a changed mode.
    ASSERT_EQ(::lstat(FRoot.c_str(), &before), 0);
    const TRun run = Start();
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out.find("planted"), std::string::npos) << run.Out;
    EXPECT_NE(run.Err.find("небезопасна"), std::string::npos) << run.Err;
    // Nothing was removed, added or changed there.
    struct stat after {};
    ASSERT_EQ(::lstat(FRoot.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    // Resolves the link case to the folder under "elsewhere"; in the other cases it is FRoot
    // itself.
    const fs::path planted = fs::canonical(FRoot) / key;
    EXPECT_EQ(ReadFile(planted / "ABOUT"), "planted\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(planted), {}), 2);
    // remove_all deletes a link without following it, so the link's target needs a removal of its
    // own.
    fs::remove_all(FRoot);
    fs::remove_all(FDir / "elsewhere");
  }
}

// The attack itself: another user (here root, the victim "nobody") makes the
// cache first in a shared sticky folder. Refused; without the plant, the
// victim makes a private cache there.
TEST_F(PortableCacheTest, ACachePlantedByASecondUserIsRefused) {
  if (::geteuid() != 0 || std::system("command -v setpriv >/dev/null") != 0) GTEST_SKIP() << "needs root and setpriv";
  const std::string key = KeyName();
  // mkdtemp makes the folder 0700, which would stop "nobody" from reaching the cache at all.
  fs::permissions(FDir, fs::perms(0755));
  // With the sticky bit anyone may create entries here, but an ordinary user can't remove or
  // rename another's.
  fs::permissions(FCache, fs::perms(01777));
  Plant(FRoot / key);
  const std::string asNobody = "setpriv --reuid 65534 --regid 65534 --clear-groups env XDG_CACHE_HOME=" + Quote(FCache) +
                               " " + Quote(kPortableDemo) + " --about";
  const TRun planted = RunCaught(asNobody, FDir);
  EXPECT_EQ(planted.Status, 1);
  EXPECT_EQ(planted.Out.find("planted"), std::string::npos) << planted.Out;
  EXPECT_NE(planted.Err.find("небезопасна"), std::string::npos) << planted.Err;
  EXPECT_EQ(ReadFile(FRoot / key / "ABOUT"), "planted\n");
  // 0755 is what Plant's folders get under a umask of 022, so this expects the root folder's mode
  // unchanged.
  EXPECT_EQ(fs::status(FRoot).permissions() & fs::perms::mask, fs::perms(0755));

  // FCache is still 01777, so the second start can create the root folder itself, and must make it
  // private to uid 65534.
  fs::remove_all(FRoot);
  const TRun own = RunCaught(asNobody, FDir);
  EXPECT_EQ(own.Status, 0) << own.Err;
  struct stat st {};
  ASSERT_EQ(::lstat(FRoot.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(PortableCacheTest, WithoutAHomeVariableUsesThePasswordFilesHome) {
  // Mounting over the home folder needs root, and the namespace keeps that mount from the rest of
  // the system.
  if (::geteuid() != 0 || std::system("unshare -m true") != 0) GTEST_SKIP() << "needs root and mount namespaces";
  // The home folder is a fresh one in a namespace of its own; no shared
  // folder under /tmp may be used instead.
  const std::string home = "$(getent passwd $(id -u) | cut -d: -f6)";
  // `home` is left unquoted so that sh expands it when the script runs. HOME is tried empty and
  // then relative. The expected output is two zero statuses, then 1, as both starts share one
  // copy, and no line from the last ls, since the folder under /tmp must not exist.
  std::ofstream(FDir / "run.sh") << "mount -t tmpfs none " << home << " && for h in '' relative; do env -u XDG_CACHE_HOME "
                                 << "HOME=$h " << Quote(kPortableDemo) << " --about >/dev/null; echo status=$?; done; ls "
                                 << home << "/.cache/orvix-viewer | wc -l; ls -d /tmp/orvix-viewer-$(id -u) 2>/dev/null\n";
  const TRun run = RunCaught("unshare -m sh " + Quote(FDir / "run.sh"), FDir);
  EXPECT_EQ(run.Out, "status=0\nstatus=0\n1\n") << run.Err;
}

TEST_F(PortableCacheTest, ADamagedCopyIsReplaced) {
  const std::string key = KeyName();
  struct TCase {
    const char* Name;
    std::function<void(const fs::path& copy)> Damage;
  };
  // The cases range from changed contents to an extra file and a changed mode with the contents
  // intact.
  const std::vector<TCase> cases = {
      {"library truncated", [](const fs::path& copy) { fs::resize_file(copy / "lib/libQt6Core.so.6", 1000); }},
      {"library removed", [](const fs::path& copy) { fs::remove(copy / "lib/libQt6Core.so.6"); }},
      {"plugin added", [](const fs::path& copy) { std::ofstream(copy / "plugins/platforms/libextra.so") << "x"; }},
      {"viewer replaced", [](const fs::path& copy) {
         fs::remove(copy / "bin/orvix-viewer");
         std::ofstream(copy / "bin/orvix-viewer") << "#!/bin/sh\necho planted\n";
       }},
      {"mode changed", [](const fs::path& copy) { fs::permissions(copy / "ABOUT", fs::perms::owner_all); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Makes sure there is a sound copy to damage: the first round unpacks it, later rounds find
    // the one left by the round before.
    ASSERT_EQ(Start().Status, 0);
    c.Damage(FRoot / key);
    const TRun run = Start();
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("libqt6core6"), std::string::npos);
    // The damaged copy, held by nobody, is gone with the replacement made.
    EXPECT_EQ(RootEntries(), std::vector<std::string>{key});
    // The truncated library was cut to 1000 bytes, so a larger size means it was written anew.
    EXPECT_EQ(fs::file_size(FRoot / key / "lib/libQt6Core.so.6") > 1000, true);
  }
}

TEST_F(PortableCacheTest, StaleCopiesGoUnlessAViewerHoldsThem) {
  const std::string key = KeyName();
  ASSERT_EQ(Start().Status, 0);
  // Two names shaped like keys, one hidden name with a suffix, and one that fits neither pattern,
  // which must survive.
  for (const char* name : {"0123456789abcdef", "fedcba9876543210", ".0123456789abcdef.Ab12Cd", "keep-me"}) {
    fs::create_directories(FRoot / name / "lib");
    std::ofstream(FRoot / name / "lib/big") << std::string(1000, 'x');
  }
  // A viewer of that version still runs: it holds its copy.
  const int held = ::open((FRoot / "fedcba9876543210").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(held, 0);
  // A shared lock on the folder's descriptor marks the copy as in use. It lasts until the
  // descriptor is closed below, after which the next start removes that copy too.
  ASSERT_EQ(::flock(held, LOCK_SH), 0);
  EXPECT_EQ(Start().Status, 0);
  // The comparison is in sorted order, so it relies on the demo's key sorting before
  // "fedcba9876543210".
  EXPECT_EQ(RootEntries(), (std::vector<std::string>{key, "fedcba9876543210", "keep-me"}));
  ::close(held);
  EXPECT_EQ(Start().Status, 0);
  EXPECT_EQ(RootEntries(), (std::vector<std::string>{key, "keep-me"}));
}

TEST_F(PortableCacheTest, SimultaneousFirstStartsMakeOneCopy) {
  std::vector<std::thread> starts;
  // Sized before the threads start, so each writes only its own element and no lock is needed; the
  // values are read after every join.
  std::vector<int> status(8, -1);
  for (size_t i = 0; i < status.size(); ++i)
    starts.emplace_back([&, i] {
      // Each run gets its own folder, leaving the cache as what they compete for.
      const fs::path own = FDir / ("run" + std::to_string(i));
      fs::create_directories(own);
      status[i] = RunCaught("env XDG_CACHE_HOME=" + Quote(FCache) + " " + Quote(kPortableDemo) + " --about", own).Status;
    });
  for (std::thread& t : starts) t.join();
  for (const int s : status) EXPECT_EQ(s, 0);
  // One entry also means that no temporary folder of a losing start was left beside the copy.
  EXPECT_EQ(RootEntries().size(), 1u);
}

}  // namespace
