// Feeds mutated packed maps to the fuzz entry point, so that the fuzz target
// keeps building and a fixed set of damaged inputs runs in every test run
// (under the sanitizers in the core build).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "base/cp1251.h"
#include "base/memory_stream.h"
#include "document/map_viewer_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace orvix {
namespace {

std::vector<uint8_t> SampleContent() {
  TMapViewerData doc;
  doc.Password = Utf8ToCp1251("пароль");
  doc.Icon = {0, 0, 1, 0, 9, 9};
  doc.SetLayerCount(2);
  for (int i = 0; i < 2; ++i) {
    TMapViewerLayer& layer = doc.Layer(i);
    layer.SetPicture({1, 2, 3});
    TPolyZShape* polygon = NewPolygonZShape(&layer.Heap(), 4, 2);
    polygon->Parts[0] = 2, polygon->Parts[1] = 2;
    layer.AddObject(polygon, "polygon");
    layer.AddObject(NewMultiPointMShape(&layer.Heap(), 3), "points");
    layer.AddObject(NewPointZShape(&layer.Heap()), "point");
  }
  TMemoryStream out;
  doc.WriteContent(out);
  return out.TakeBytes();
}

TEST(DocumentMutations, DamagedMapsNeverCrash) {
  const std::vector<uint8_t> content = SampleContent();
  std::vector<uint8_t> packed;
  {
    TMemoryStream out;
    TMapViewerData doc;
    TMemoryStream in(content);
    doc.ReadContent(in);
    doc.SaveToStream(out);
    packed = out.TakeBytes();
  }
  std::mt19937 random(1);
  for (const std::vector<uint8_t>* original : {&content, static_cast<const std::vector<uint8_t>*>(&packed)}) {
    for (int round = 0; round < 1500; ++round) {
      std::vector<uint8_t> bytes = *original;
      const int changes = 1 + int(random() % 4);
      for (int c = 0; c < changes; ++c) {
        const size_t at = random() % bytes.size();
        switch (random() % 3) {
          case 0: bytes[at] ^= uint8_t(1u << (random() % 8)); break;
          case 1: bytes[at] = uint8_t(random() % 2 ? 0xFF : 0x80); break;
          default: bytes.resize(at + 1); break;
        }
      }
      LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
  }
}

// The fuzzer's seeds and the findings kept from fuzzing (every file under
// tests/document/data, regress/ among them) run through its entry point.
TEST(DocumentMutations, SeedsAndRegressionSamplesNeverCrash) {
  namespace fs = std::filesystem;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(ORVIX_SOURCE_DIR) / "tests/document/data")) {
    if (!entry.is_regular_file()) continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    ++files;
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace orvix
