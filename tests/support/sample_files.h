#pragma once
// Sample files kept in the repository (regression samples, fuzz findings),
// read whole, in a fixed order.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace orvix::test {

struct TSampleFile {
  std::string Name;
  std::vector<std::uint8_t> Bytes;
};

// The regular files of `dir` (not its subfolders); none when it is missing.
inline std::vector<TSampleFile> ReadSampleFiles(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> paths;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.is_regular_file()) paths.push_back(entry.path());
  std::sort(paths.begin(), paths.end());
  std::vector<TSampleFile> samples;
  for (const auto& path : paths) {
    std::ifstream in(path, std::ios::binary);
    samples.push_back({path.filename().string(), {std::istreambuf_iterator<char>(in), {}}});
  }
  return samples;
}

}  // namespace orvix::test
