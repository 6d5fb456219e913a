#pragma once

// A desktop of a test's own: XDG folders in a private temporary folder, and
// look-ups that run in a child process under them. GIO reads the folders and
// the files in them once a process and keeps what it read, so each look-up
// needs a process that has not asked GIO anything yet.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "viewer/desktop_browser.h"

namespace orvix::test {

class TPrivateDesktop {
public:
  TPrivateDesktop() {
    char pattern[] = "/tmp/orvix-desktop-XXXXXX";
    if (::mkdtemp(pattern)) FRoot = pattern;
  }
  ~TPrivateDesktop() {
    std::error_code ec;
    if (!FRoot.empty()) std::filesystem::remove_all(FRoot, ec);
  }
  TPrivateDesktop(const TPrivateDesktop&) = delete;
  TPrivateDesktop& operator=(const TPrivateDesktop&) = delete;

  // The path of a file below the desktop's folder: config/ is XDG_CONFIG_HOME,
  // data/ XDG_DATA_HOME, etc/ and share/ the system's folders.
  std::string Path(const std::string& relative) const { return FRoot + "/" + relative; }
  void Write(const std::string& relative, const std::string& text) const {
    std::filesystem::create_directories(std::filesystem::path(Path(relative)).parent_path());
    std::ofstream(Path(relative), std::ios::binary) << text;
  }
  // A program that does nothing, for desktop entries to name (GIO passes
  // over an entry whose program is not there).
  std::string Program(const std::string& name) const {
    Write("bin/" + name, "#!/bin/sh\n");
    std::filesystem::permissions(Path("bin/" + name), std::filesystem::perms::owner_all);
    return Path("bin/" + name);
  }

  // What Lookup returns, run in a child process under this desktop's folders.
  std::string InChild(const std::function<std::string()>& lookup, const std::string& currentDesktop = "") const {
    int pipe[2];
    if (::pipe(pipe) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(pipe[0]);
      setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
      setenv("XDG_CONFIG_DIRS", Path("etc").c_str(), 1);
      setenv("XDG_DATA_HOME", Path("data").c_str(), 1);
      setenv("XDG_DATA_DIRS", Path("share").c_str(), 1);
      setenv("XDG_CURRENT_DESKTOP", currentDesktop.c_str(), 1);
      const std::string result = lookup();
      const bool written = ::write(pipe[1], result.data(), result.size()) == ssize_t(result.size());
      ::_exit(written ? 0 : 1);
    }
    ::close(pipe[1]);
    std::string result;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) result.append(buffer, std::size_t(n));
    ::close(pipe[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      return "the child failed";
    return result;
  }

private:
  std::string FRoot;
};

// A command as one line: the program and each argument in angle brackets.
inline std::string Describe(const std::optional<TLaunchCommand>& command) {
  if (!command) return "none";
  std::string text = "<" + command->Program + ">";
  for (const auto& argument : command->Arguments) text += " <" + argument + ">";
  return text;
}

}  // namespace orvix::test
