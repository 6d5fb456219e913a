#pragma once
// Runs a shell command with its output caught in files of a test's folder,
// and reads whole files back.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace orvix {

struct TRun {
  int Status = -1;
  std::string Out, Err;
};

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs `command` through the shell with standard output and error sent to
// "stdout" and "stderr" in `dir`; its exit status, -1 when it did not exit.
inline TRun RunCaught(const std::string& command, const std::filesystem::path& dir) {
  const std::filesystem::path out = dir / "stdout", err = dir / "stderr";
  const std::string caught = command + " >'" + out.string() + "' 2>'" + err.string() + "'";
  const int raw = std::system(caught.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(out), ReadFile(err)};
}

}  // namespace orvix
