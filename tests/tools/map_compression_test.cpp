// The packed map compressed in parts on several threads is still one zlib
// stream that reads back to the same document.
#include <gtest/gtest.h>

#include <QThreadPool>

#include <random>

#include "base/memory_stream.h"
#include "document/map_viewer_data.h"
#include "tools/orvix/map_compression.h"

namespace orvix {
namespace {

std::vector<uint8_t> ContentOf(const TMapViewerData& document) {
  TMemoryStream out;
  document.WriteContent(out);
  return out.TakeBytes();
}

TEST(MapCompressionTest, PartsJoinIntoOneStreamThatReadsBack) {
  TMapViewerData document;
  document.Title = "Parts";
  document.SetLayerCount(2);
  // Repeats within and across the 4 MiB parts, and noise that does not
  // compress: both sides of every seam.
  std::mt19937 random(3);
  for (int l = 0; l < 2; ++l) {
    std::vector<uint8_t> picture(size_t(6 + 3 * l) << 20);
    for (size_t i = 0; i < picture.size(); ++i)
      picture[i] = (i / 50000) % 3 == 0 ? uint8_t(random()) : uint8_t("ORVIX map parts "[i % 16]);
    document.Layer(l).SetPicture(std::move(picture));
    document.Layer(l).Extent = {0, 10, 10, 0};
  }
  const std::vector<uint8_t> content = ContentOf(document);
  const std::vector<uint8_t> packed = tool::CompressMap(document);
  EXPECT_LT(packed.size(), content.size());
  TMapViewerData back;
  TMemoryStream in(packed);
  back.LoadFromStream(in);
  EXPECT_EQ(ContentOf(back), content);
  // The same bytes on one thread as on all of them.
  const int threads = QThreadPool::globalInstance()->maxThreadCount();
  QThreadPool::globalInstance()->setMaxThreadCount(1);
  EXPECT_EQ(tool::CompressMap(document), packed);
  QThreadPool::globalInstance()->setMaxThreadCount(threads);
  // Freeing each layer as it is written gives the same stream.
  EXPECT_EQ(tool::CompressMapAndClear(document), packed);
  EXPECT_EQ(document.LayerCount(), 0);
}

}  // namespace
}  // namespace orvix
