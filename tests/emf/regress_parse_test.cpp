// Damaged pictures found by fuzzing, kept as regression samples: parsing each
// must end in a picture or a clear error, never in a crash (this test also
// runs under the sanitizers).

#include "emf/emf_picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace orvix::emf {
namespace {

TEST(RegressionSamplesTest, ParseWithoutCrashing) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(ORVIX_SOURCE_DIR) / "tests/emf/data/regress";
  int files = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (!entry.is_regular_file()) continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const TEmfParseResult result = TEmfPicture::TryParse(bytes);
    EXPECT_TRUE(result.Picture || !result.Error.empty());
    ++files;
  }
  if (files == 0) GTEST_SKIP() << "no regression samples in " << dir;
}

}  // namespace
}  // namespace orvix::emf
