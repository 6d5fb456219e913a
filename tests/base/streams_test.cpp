/*
 * Checks the zlib inflating stream and the file-backed streams by comparing what they deliver with
 * bytes known in advance. The inflating tests compress generated data in memory, sometimes damage
 * or cut it, and pull it back through a stream layered over a memory source. The file tests write
 * a small file into a temporary directory and read regions of it, using the plain region stream as
 * the reference for the mapped one. Throughout, a read that returns less than was asked means that
 * the data has ended.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "base/errors.h"
#include "base/file_stream.h"
#include "base/mapped_file_stream.h"
#include "base/memory_stream.h"
#include "base/stream_io.h"
#include "base/zlib_streams.h"
#include "tests/support/stream_samples.h"

namespace orvix {
namespace {

using FileStreams = TempDir;

// The buffer is 10 bytes larger than the data, so the last read has to come up short. The first
// seven steps take 331096 bytes; the eighth is clipped to the 368914 left in the buffer, gets
// 368904 and ends the loop.
TEST(ZlibStreams, MixedReadSizesDeliverEveryByteOnce) {
  const std::vector<uint8_t> original = SomeBytes(700000);
  std::vector<uint8_t> packed = Deflate(original);
  packed.push_back(0xEE);  // after the zlib stream: never delivered
  TMemoryStream source(packed);
  TInflateStream in(source);
  std::vector<uint8_t> back(original.size() + 10);
  size_t done = 0;
  const size_t steps[] = {1, 3, 200000, 4, 65536, 17, 65535, 1 << 20};
  for (size_t i = 0; done < back.size(); ++i) {
    const size_t n = std::min(steps[i % std::size(steps)], back.size() - done);
    const size_t got = in.Read(back.data() + done, n);
    done += got;
    if (got < n) break;
  }
  EXPECT_EQ(done, original.size());
  back.resize(done);
  EXPECT_TRUE(back == original);
  EXPECT_TRUE(in.Finished());
  uint8_t b;
  EXPECT_EQ(in.Read(&b, 1), 0u);
}

TEST(ZlibStreams, DamageDeliversWhatCameBeforeItThenRaises) {
  const std::vector<uint8_t> original = SomeBytes(400000);
  std::vector<uint8_t> damaged = Deflate(original);
  // XOR with a non-zero value changes each of the 64 bytes, starting at nine tenths of the packed
  // data.
  for (size_t i = damaged.size() * 9 / 10; i < damaged.size() * 9 / 10 + 64; ++i) damaged[i] ^= 0x5A;
  TMemoryStream source(damaged);
  TInflateStream in(source);
  std::vector<uint8_t> back;
  uint8_t chunk[7];
  try {
    // Reads of 7 bytes keep nearly everything delivered before the exception: a call that throws
    // adds nothing to the result, so a single large read would leave nothing to compare.
    for (size_t n; (n = in.Read(chunk, sizeof chunk)) > 0;) back.insert(back.end(), chunk, chunk + n);
    ADD_FAILURE() << "damage went unnoticed";
  } catch (const EDecompressionError&) {
  }
  // Inflating may run on a little past the damage before it notices; what
  // came before the damage arrives intact.
  const auto mismatch = std::mismatch(back.begin(), back.end(), original.begin(), original.end());
  // The bound is looser than the nine tenths used for the damage, because a position in the packed
  // data does not map exactly to the same fraction of the output.
  EXPECT_GT(size_t(mismatch.first - back.begin()), original.size() * 8 / 10);
}

// A source that merely ends early is no error: the read is short and Finished() stays false, which
// is how a caller tells truncation from a proper end. A bad header or a wrong checksum raises
// instead.
TEST(ZlibStreams, TruncatedGivesShortReadsCorruptRaises) {
  const std::vector<uint8_t> original = SomeBytes(100000);
  const std::vector<uint8_t> packed = Deflate(original);
  {
    TMemoryStream source(std::vector<uint8_t>(packed.begin(), packed.begin() + long(packed.size() / 2)));
    TInflateStream in(source);
    std::vector<uint8_t> back(original.size());
    EXPECT_LT(in.Read(back.data(), back.size()), original.size());
    EXPECT_FALSE(in.Finished());
  }
  {
    std::vector<uint8_t> corrupt = packed;
    corrupt[0] = 0x12;  // not a zlib header
    TMemoryStream source(corrupt);
    TInflateStream in(source);
    uint8_t b;
    EXPECT_THROW(in.Read(&b, 1), EDecompressionError);
  }
  {
    std::vector<uint8_t> wrongSum = packed;
    ASSERT_GT(wrongSum.size(), 4u);
    wrongSum[wrongSum.size() - 1] ^= 1;
    TMemoryStream source(wrongSum);
    TInflateStream in(source);
    // One byte more than the data makes the read go on past the last data byte and so reach the
    // checksum that follows it. A buffer of the exact size could be filled before the checksum is
    // looked at.
    std::vector<uint8_t> back(original.size() + 1);
    EXPECT_THROW(in.Read(back.data(), back.size()), EDecompressionError);
  }
}

TEST(ZlibStreams, InPlaceSourceIsLeftRightAfterTheZlibStream) {
  const std::vector<uint8_t> original = SomeBytes(300000);
  std::vector<uint8_t> bytes = Deflate(original);
  const size_t packedSize = bytes.size();
  bytes.insert(bytes.end(), {7, 8, 9});
  TMemoryViewStream source(bytes);
  {
    TInflateStream in(source);
    std::vector<uint8_t> back(original.size() + 1);
    EXPECT_EQ(in.Read(back.data(), back.size()), original.size());
  }
  // Input is normally taken in blocks, so the source could easily end up beyond the packed data.
  // The position must still be exact, or the 7 that follows would be lost to the next reader.
  EXPECT_EQ(source.Position(), packedSize);
  uint8_t next = 0;
  EXPECT_EQ(source.Read(&next, 1), 1u);
  EXPECT_EQ(next, 7);
}

TEST_F(FileStreams, RegionIsClampedToTheFile) {
  const std::string path = Write("f.bin", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  struct Case {
    uint64_t offset, length;
    std::vector<uint8_t> want;
  };
  // Length is cut to what the file holds, so offset 8 with length 100 gives two bytes. An offset
  // past the end gives an empty stream, not an error.
  const Case cases[] = {{0, TFileRegionStream::kNpos, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
                        {3, 4, {3, 4, 5, 6}},
                        {8, 100, {8, 9}},
                        {20, 5, {}}};
  for (const Case& c : cases) {
    TFileRegionStream s(path, c.offset, c.length);
    std::vector<uint8_t> got(20);
    got.resize(s.Read(got.data(), got.size()));
    EXPECT_EQ(got, c.want);
  }
  try {
    TFileRegionStream missing((dir / "none").string());
    ADD_FAILURE();
  } catch (const EStreamError& e) {
    EXPECT_NE(std::string(e.what()).find("none"), std::string::npos);
  }
}

TEST_F(FileStreams, MappedRegionsMatchFileRegions) {
  std::vector<uint8_t> bytes(10000);
  // Since 31 is odd, 256 neighbouring bytes all differ, so a region that starts a few bytes off
  // cannot match.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 31);
  const std::string path = Write("big", bytes);
  // The offsets lie on both sides of 4096, a common page size, because mappings start on page
  // boundaries and the remainder has to be skipped. 9999 leaves one byte; 10000 and 20000 leave
  // none.
  for (uint64_t offset : {0u, 1u, 4095u, 4096u, 9999u, 10000u, 20000u}) {
    SCOPED_TRACE(offset);
    TFileRegionStream plain(path, offset, 5000);
    std::vector<uint8_t> want(6000);
    want.resize(plain.Read(want.data(), want.size()));
    auto mapped = TMappedFileStream::Open(path, offset, 5000);
    if (want.empty()) {
      // An empty region may come back either as no stream or as a stream with nothing unread;
      // callers have to accept both.
      EXPECT_TRUE(!mapped || mapped->UnreadBytes().empty());
      continue;
    }
    ASSERT_TRUE(mapped);
    EXPECT_TRUE(std::equal(want.begin(), want.end(), mapped->UnreadBytes().begin(), mapped->UnreadBytes().end()));
    // Consume and Read must share one position. With a single byte in the region this consumes 0,
    // and the read still finds it.
    mapped->Consume(want.size() / 2);
    uint8_t b = 0;
    EXPECT_EQ(mapped->Read(&b, 1), 1u);
    EXPECT_EQ(b, want[want.size() / 2]);
  }
}

}  // namespace
}  // namespace orvix
