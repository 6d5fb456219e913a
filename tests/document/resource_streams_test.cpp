/*
 * Writes known bytes, reads them back through the inflated stream and through the resource lookup,
 * and compares. The resource tests lay out a file as payloads, each followed directly by its
 * trailer, then look them up by name, in whole files and in damaged ones.
 */
#include <gtest/gtest.h>

#include "base/file_stream.h"
#include "base/stream_io.h"
#include "document/data_resource.h"
#include "document/whole_inflate.h"
#include "tests/support/stream_samples.h"

namespace orvix {
namespace {

using FileStreams = TempDir;

// Pages read past are given back while reading; every byte still arrives
// once, whether read or consumed, across many release steps.
TEST(ZlibStreams, InflatedStreamDeliversEveryByteWhileGivingBackPages) {
  // The six step sizes add up to 8,458,259 bytes, so 23 MiB takes two full rounds and part of a
  // third, 16 steps in all.
  const std::vector<uint8_t> original = SomeBytes(23u << 20);
  std::optional<TInflatedBytes> whole = InflateWhole(Deflate(original));
  ASSERT_TRUE(whole);
  TInflatedStream in(*whole);
  std::vector<uint8_t> back(original.size());
  size_t done = 0;
  const size_t steps[] = {1, 3 << 20, 4097, 5 << 20, 65536, 17};
  for (size_t i = 0; done < back.size(); ++i) {
    const size_t n = std::min(steps[i % std::size(steps)], back.size() - done);
    // Every fourth step takes the bytes in place. Against six sizes this falls on the 5 MiB, 3 MiB
    // and 17-byte steps, then on the last one, cut to what remains.
    if (i % 4 == 3) {
      const std::span<const uint8_t> unread = in.UnreadBytes();
      ASSERT_GE(unread.size(), n);
      std::copy_n(unread.begin(), n, back.begin() + std::ptrdiff_t(done));
      in.Consume(n);
    } else {
      ASSERT_EQ(in.Read(back.data() + done, n), n);
    }
    done += n;
  }
  EXPECT_TRUE(back == original);
  uint8_t b;
  EXPECT_EQ(in.Read(&b, 1), 0u);
}

TEST_F(FileStreams, AppendedResourcesAreFoundByName) {
  const std::vector<uint8_t> program = {0x7F, 'E', 'L', 'F', 1, 2, 3};
  const std::string path = (dir / "viewer").string();
  {
    TFileWriteStream out(path);
    WriteStreamBuffer(out, program.data(), program.size());
    WriteStreamBuffer(out, "first", 5);
    WriteResourceTrailer(out, "OTHER", 5);
    WriteStreamBuffer(out, "payload!", 8);
    WriteResourceTrailer(out, kViewerDataResourceName, 8);
    out.Close();
  }
  const auto data = FindAppendedResource(path, kViewerDataResourceName);
  ASSERT_TRUE(data);
  // 7 program bytes, 5 of "first", then the trailer of OTHER: 5 name bytes and 20 fixed ones (4 +
  // 8 + 8), so 37.
  EXPECT_EQ(data->Offset, program.size() + 5 + 5 + 20);
  EXPECT_EQ(data->Size, 8u);
  // An earlier resource must stay reachable behind the one appended last.
  const auto other = FindAppendedResource(path, "OTHER");
  ASSERT_TRUE(other);
  EXPECT_EQ(other->Offset, program.size());
  EXPECT_FALSE(FindAppendedResource(path, "MISSING"));

  std::unique_ptr<TStream> s = OpenDataResource(path, kViewerDataResourceName);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->UnreadBytes().size(), 8u);  // mapped: the inflater uses it in place
  char text[9] = {};
  // Asking for 9 bytes gives 8: the stream ends with the payload and does not run into the
  // trailer. The ninth byte stays zero and ends the string.
  EXPECT_EQ(s->Read(text, 9), 8u);
  EXPECT_STREQ(text, "payload!");
}

TEST_F(FileStreams, DamagedOrMissingTrailersMeanNoResource) {
  std::vector<uint8_t> bytes = {'x', 'y'};
  const char magic[] = "ORVXRSRC";
  // A trailer whose payload size runs past the start of the file.
  const uint32_t nameLength = 1;
  // Only 2 bytes stand before this trailer, so 1000 cannot fit.
  const uint64_t size = 1000;
  bytes.push_back('A');
  bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&nameLength), reinterpret_cast<const uint8_t*>(&nameLength) + 4);
  bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&size), reinterpret_cast<const uint8_t*>(&size) + 8);
  bytes.insert(bytes.end(), magic, magic + 8);
  EXPECT_FALSE(FindAppendedResource(Write("bad", bytes), "A"));
  // Three bytes are fewer than the 20 fixed bytes of a trailer.
  EXPECT_FALSE(FindAppendedResource(Write("tiny", {1, 2, 3}), "A"));
  EXPECT_FALSE(FindAppendedResource((dir / "absent").string(), "A"));
  EXPECT_EQ(OpenDataResource((dir / "absent").string(), "A"), nullptr);
  // The test program itself carries no map.
  EXPECT_EQ(OpenOwnDataResource(kViewerDataResourceName), nullptr);
}

}  // namespace
}  // namespace orvix
