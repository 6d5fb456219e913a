// Layout streams found by fuzzing, kept as regression samples: reading each
// must end in entries or a clear error, never in a crash.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace orvix::test {
namespace {

TEST(LayoutRegressionSamplesTest, ReadWithoutCrashing) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(ORVIX_SOURCE_DIR) / "tests/toolbars/data/layout";
  int files = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (!entry.is_regular_file()) continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0);
    ++files;
  }
  if (files == 0) GTEST_SKIP() << "no regression samples in " << dir;
}

}  // namespace
}  // namespace orvix::test
