// Layout streams found by fuzzing, kept as regression samples: reading each
// must end in entries or a clear error, never in a crash.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/sample_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace orvix::test {
namespace {

TEST(LayoutRegressionSamplesTest, ReadWithoutCrashing) {
  const std::filesystem::path dir = std::filesystem::path(ORVIX_SOURCE_DIR) / "tests/toolbars/data/layout";
  const auto samples = ReadSampleFiles(dir);
  for (const TSampleFile& sample : samples) {
    SCOPED_TRACE(sample.Name);
    EXPECT_EQ(LLVMFuzzerTestOneInput(sample.Bytes.data(), sample.Bytes.size()), 0);
  }
  if (samples.empty()) GTEST_SKIP() << "no regression samples in " << dir;
}

}  // namespace
}  // namespace orvix::test
