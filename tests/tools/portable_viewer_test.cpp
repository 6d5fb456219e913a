// The portable viewer as its receiver meets it: one file that starts without
// the system's Qt, unpacks its bundle once, refuses a damaged bundle and a
// full disk cleanly, and keeps its bundle when a new map is packed into it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "document/data_resource.h"

namespace fs = std::filesystem;

namespace {

// Starts the portable viewer through the shell and judges it by exit status, output and what it
// leaves in its cache. Start builds a command with a cache folder private to the test, RunShell
// runs it, and CacheEntries lists the unpacked copies. The demo file is shared by the tests, so
// they change only copies or new outputs. Tests that mount something do so in a mount namespace of
// their own and are skipped without root.
const fs::path kPortableDemo = ORVIX_PORTABLE_DEMO;
const fs::path kHideQt = fs::path(ORVIX_SOURCE_DIR) / "tests/tools/hide_system_qt.sh";

struct TRun {
  // Stays -1 when the command could not be started or did not exit by itself, a value no test
  // expects.
  int Status = -1;
  std::string Output;
};

// Runs a shell command, standard error with standard output.
TRun RunShell(const std::string& command) {
  TRun run;
  // The redirection is added at the end and so binds only to the last command of a list. Longer
  // scripts are therefore written to run.sh and started as one command.
  std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (const size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.Output.append(buffer, n);
  const int status = ::pclose(pipe);
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Keeps spaces and $ literal for the shell; the path must not contain a single quote itself.
std::string Quote(const fs::path& path) { return "'" + path.string() + "'"; }

// Tries unshare for real, because a container can deny it even to root.
bool CanUseMountNamespaces() { return ::geteuid() == 0 && RunShell("unshare -m true").Status == 0; }

class PortableViewerTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/orvix-portable-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    FDir = pattern;
    FCache = FDir / "cache";
    fs::create_directories(FCache);
  }
  void TearDown() override {
    std::error_code ec;
    // With an error code a failed cleanup does not throw.
    fs::remove_all(FDir, ec);
  }
  // The command that starts `program` with the test's own cache folder.
  std::string Start(const fs::path& program, const std::string& args = "") const {
    return "env XDG_CACHE_HOME=" + Quote(FCache) + " " + Quote(program) + " " + args;
  }
  std::vector<fs::path> CacheEntries() const {
    std::vector<fs::path> entries;
    // The iterator throws if the folder does not exist, so call this only after a start that has
    // created it, even one that refused its bundle.
    for (const auto& e : fs::directory_iterator(FCache / "orvix-viewer")) entries.push_back(e.path());
    return entries;
  }

  fs::path FDir, FCache;
};

TEST_F(PortableViewerTest, UnpacksOnceAndReusesTheCopy) {
  ASSERT_EQ(RunShell(Start(kPortableDemo, "--about")).Status, 0);
  const std::vector<fs::path> first = CacheEntries();
  ASSERT_EQ(first.size(), 1u);
  struct stat before {};
  ASSERT_EQ(::stat((first[0] / "bin/orvix-viewer").c_str(), &before), 0);

  const TRun again = RunShell(Start(kPortableDemo, "--about"));
  EXPECT_EQ(again.Status, 0);
  EXPECT_NE(again.Output.find("libqt6core6"), std::string::npos) << again.Output;
  const std::vector<fs::path> second = CacheEntries();
  ASSERT_EQ(second, first);
  struct stat after {};
  ASSERT_EQ(::stat((second[0] / "bin/orvix-viewer").c_str(), &after), 0);
  // Unpacking to a new file would change the inode, and rewriting the old one in place would
  // change the time, so both are compared.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtime, before.st_mtime);
  EXPECT_TRUE(fs::exists(second[0] / "licenses"));
}

TEST_F(PortableViewerTest, DamagedBundleIsRefusedAndLeavesNothing) {
  const fs::path copy = FDir / "damaged";
  fs::copy_file(kPortableDemo, copy);
  const auto bundle = orvix::FindAppendedResource(copy.string(), "ORVIX_VIEWER_BUNDLE");
  ASSERT_TRUE(bundle);
  {
    std::fstream f(copy, std::ios::in | std::ios::out | std::ios::binary);
    // Aims at the middle, so that the bundle can still be found and only its content is wrong.
    // With offset 1000000 and size 60000000 the noise starts at 31000000.
    f.seekp(std::streamoff(bundle->Offset + bundle->Size / 2));
    const std::string noise(4096, '\x5a');
    // The stream has to be closed by the end of this block, since Linux refuses to run a file that
    // is open for writing.
    f.write(noise.data(), std::streamsize(noise.size()));
  }
  const TRun run = RunShell(Start(copy, "--about"));
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Output.find("повреждён"), std::string::npos) << run.Output;
  EXPECT_TRUE(CacheEntries().empty());
}

TEST_F(PortableViewerTest, FullDiskGivesAMessageAndNoHalfCopy) {
  if (!CanUseMountNamespaces()) GTEST_SKIP() << "needs root and mount namespaces";
  const std::string inner = "mount -t tmpfs -o size=2m none " + Quote(FCache) + " && " +
                            Start(kPortableDemo, "--about") + "; echo status=$?; ls -A " + Quote(FCache / "orvix-viewer");
  std::ofstream(FDir / "run.sh") << inner;
  const TRun run = RunShell("unshare -m sh " + Quote(FDir / "run.sh"));
  EXPECT_NE(run.Output.find("status=1"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("Не удалось распаковать"), std::string::npos) << run.Output;
  // It names the cache folder, not the temporary one it has removed.
  EXPECT_NE(run.Output.find((FCache / "orvix-viewer").string() + ":"), std::string::npos) << run.Output;
  // Nothing is listed after the status line: no half-unpacked folder.
  EXPECT_EQ(run.Output.substr(run.Output.find("status=1") + 8), "\n") << run.Output;
}

TEST_F(PortableViewerTest, PackingANewMapKeepsTheBundle) {
  const fs::path repacked = FDir / "repacked";
  const fs::path manifest = fs::path(ORVIX_SOURCE_DIR) / "resources/demo/demo.json";
  ASSERT_EQ(RunShell(std::string(Quote(ORVIX_TOOL)) + " pack " + Quote(manifest) + " --viewer " + Quote(kPortableDemo) +
                " -o " + Quote(repacked)).Status, 0);
  const auto before = orvix::FindAppendedResource(kPortableDemo.string(), "ORVIX_VIEWER_BUNDLE");
  const auto after = orvix::FindAppendedResource(repacked.string(), "ORVIX_VIEWER_BUNDLE");
  ASSERT_TRUE(before && after);
  EXPECT_EQ(after->Offset, before->Offset);
  EXPECT_EQ(after->Size, before->Size);
  EXPECT_TRUE(orvix::FindAppendedResource(repacked.string(), "ORVIX_VIEWER_DATA"));
  // Equal sizes mean the new map took the place of one just as long; a second map added behind the
  // first would make the file grow.
  EXPECT_EQ(fs::file_size(repacked), fs::file_size(kPortableDemo));
  EXPECT_EQ(RunShell(Start(repacked, "--about")).Status, 0);
}

// Under a virtual display, with the system's Qt hidden, the window opens on
// the map appended to the outer file. The viewer gets no platform from the
// caller (offscreen would open no window), and xwininfo a UTF-8 locale to
// print the Cyrillic name in; the wait ends as soon as the viewer is gone.
TEST_F(PortableViewerTest, StartsWithoutTheSystemQt) {
  if (!CanUseMountNamespaces()) GTEST_SKIP() << "needs root and mount namespaces";
  if (RunShell("command -v Xvfb && command -v xwininfo").Status != 0) GTEST_SKIP() << "no Xvfb here";
  // Xvfb picks a free display and writes its number into a file.
  const std::string number = Quote(FDir / "display");
  const std::string script =
      "export LC_ALL=C.UTF-8; unset QT_QPA_PLATFORM WAYLAND_DISPLAY\n"
      "Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>" + number + " >/dev/null 2>&1 & xvfb=$!\n"
      "for i in $(seq 100); do [ -s " + number + " ] && break; sleep 0.1; done; display=:$(cat " + number + ")\n"
      "DISPLAY=$display " + Quote(kHideQt) + " " + Start(kPortableDemo) + " >" + Quote(FDir / "viewer.log") +
      " 2>&1 & viewer=$!\n"
      "for i in $(seq 300); do\n"
      "  kill -0 $viewer 2>/dev/null || { echo ended; cat " + Quote(FDir / "viewer.log") + "; break; }\n"
      "  xwininfo -display $display -root -tree | grep -q 'демонстрационная карта' && { echo shown; break; }\n"
      "  sleep 0.2\n"
      "done\n"
      "kill $viewer $xvfb\n";
  std::ofstream(FDir / "run.sh") << script;
  const TRun run = RunShell("unshare -m sh " + Quote(FDir / "run.sh"));
  EXPECT_NE(run.Output.find("shown"), std::string::npos) << run.Output;
}

}  // namespace
