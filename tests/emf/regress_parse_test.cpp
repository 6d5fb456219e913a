// Damaged pictures found by fuzzing, kept as regression samples: parsing each
// must end in a picture or a clear error, never in a crash (this test also
// runs under the sanitizers).

#include "emf/emf_picture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/sample_files.h"

namespace orvix::emf {
namespace {

TEST(RegressionSamplesTest, ParseWithoutCrashing) {
  const std::filesystem::path dir = std::filesystem::path(ORVIX_SOURCE_DIR) / "tests/emf/data/regress";
  const auto samples = test::ReadSampleFiles(dir);
  for (const test::TSampleFile& sample : samples) {
    SCOPED_TRACE(sample.Name);
    const TEmfParseResult result = TEmfPicture::TryParse(sample.Bytes);
    EXPECT_TRUE(result.Picture || !result.Error.empty());
  }
  if (samples.empty()) GTEST_SKIP() << "no regression samples in " << dir;
}

}  // namespace
}  // namespace orvix::emf
