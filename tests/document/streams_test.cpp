/*
 * Exercises the byte streams that packed map data passes through: the streaming zlib inflater, the
 * one that inflates everything into memory, file regions read plainly or mapped, and payloads
 * appended to a program file. Compressed input comes from Deflate over the repeatable bytes of
 * SomeBytes, so the expected result is simply the original array. The file tests share a fixture
 * with a directory of its own, where Write puts a file and returns the path for the stream or
 * lookup under test to open.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "base/errors.h"
#include "base/file_stream.h"
#include "base/mapped_file_stream.h"
#include "base/memory_stream.h"
#include "base/stream_io.h"
#include "base/zlib_streams.h"
#include "document/data_resource.h"
#include "document/whole_inflate.h"

namespace orvix {
namespace {

// The fixed seed makes runs repeatable. One byte in seven is random and the rest change slowly, so
// the data compresses but still yields a packed stream of some length.
std::vector<uint8_t> SomeBytes(size_t n) {
  std::vector<uint8_t> bytes(n);
  std::mt19937 random(7);
  for (size_t i = 0; i < n; ++i) bytes[i] = uint8_t(i % 7 == 0 ? random() : i / 100);
  return bytes;
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& bytes) {
  TMemoryStream out;
  TDeflateStream z(out, 6);
  WriteStreamBuffer(z, bytes.data(), bytes.size());
  // Finish writes the end of the zlib stream, so it has to come before the bytes are taken.
  z.Finish();
  return out.TakeBytes();
}

TEST(ZlibStreams, MixedReadSizesDeliverEveryByteOnce) {
  const std::vector<uint8_t> original = SomeBytes(700000);
  std::vector<uint8_t> packed = Deflate(original);
  packed.push_back(0xEE);  // after the zlib stream: never delivered
  TMemoryStream source(packed);
  TInflateStream in(source);
  // Ten spare bytes let the loop ask for more than there is; the short read that results is what
  // ends it.
  std::vector<uint8_t> back(original.size() + 10);
  size_t done = 0;
  // Sizes on both sides of 65536 mix tiny reads with large ones, so that a byte lost or repeated
  // where they meet shows up in the comparison.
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
  // Reading on after the end gives 0 bytes, not an error, even with a stray byte left in the
  // source.
  EXPECT_EQ(in.Read(&b, 1), 0u);
}

// Pages read past are given back while reading; every byte still arrives
// once, whether read or consumed, across many release steps.
TEST(ZlibStreams, InflatedStreamDeliversEveryByteWhileGivingBackPages) {
  const std::vector<uint8_t> original = SomeBytes(23u << 20);
  std::optional<TInflatedBytes> whole = InflateWhole(Deflate(original));
  ASSERT_TRUE(whole);
  TInflatedStream in(*whole);
  std::vector<uint8_t> back(original.size());
  size_t done = 0;
  const size_t steps[] = {1, 3 << 20, 4097, 5 << 20, 65536, 17};
  for (size_t i = 0; done < back.size(); ++i) {
    const size_t n = std::min(steps[i % std::size(steps)], back.size() - done);
    // One step in four takes its bytes through UnreadBytes and Consume instead of Read. With six
    // sizes in rotation, those steps are 5 MiB, 3 MiB and 17 bytes in turn, so both large and
    // small amounts are consumed.
    if (i % 4 == 3) {
      const std::span<const uint8_t> unread = in.UnreadBytes();
      // The copy below reads n bytes from the span, so the test must stop if it is shorter.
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

TEST(ZlibStreams, DamageDeliversWhatCameBeforeItThenRaises) {
  const std::vector<uint8_t> original = SomeBytes(400000);
  std::vector<uint8_t> damaged = Deflate(original);
  // Changes 64 bytes starting at nine tenths of the packed data; XOR with a nonzero value changes
  // each of them for certain.
  for (size_t i = damaged.size() * 9 / 10; i < damaged.size() * 9 / 10 + 64; ++i) damaged[i] ^= 0x5A;
  TMemoryStream source(damaged);
  TInflateStream in(source);
  std::vector<uint8_t> back;
  // Bytes from a call that throws are not appended to the result, so small chunks keep that loss
  // to a few bytes.
  uint8_t chunk[7];
  try {
    for (size_t n; (n = in.Read(chunk, sizeof chunk)) > 0;) back.insert(back.end(), chunk, chunk + n);
    ADD_FAILURE() << "damage went unnoticed";
  } catch (const EDecompressionError&) {
  }
  // Inflating may run on a little past the damage before it notices; what
  // came before the damage arrives intact.
  const auto mismatch = std::mismatch(back.begin(), back.end(), original.begin(), original.end());
  // Packed and unpacked positions do not match exactly, so damage at 90 percent is checked against
  // 80 percent: more than 320000 of the 400000 bytes must be right.
  EXPECT_GT(size_t(mismatch.first - back.begin()), original.size() * 8 / 10);
}

TEST(ZlibStreams, TruncatedGivesShortReadsCorruptRaises) {
  const std::vector<uint8_t> original = SomeBytes(100000);
  const std::vector<uint8_t> packed = Deflate(original);
  {
    // Half a stream is not reported by an exception. The caller sees a short read and must ask
    // Finished to tell a cut stream from a complete one.
    TMemoryStream source(std::vector<uint8_t>(packed.begin(), packed.begin() + long(packed.size() / 2)));
    TInflateStream in(source);
    std::vector<uint8_t> back(original.size());
    EXPECT_LT(in.Read(back.data(), back.size()), original.size());
    EXPECT_FALSE(in.Finished());
  }
  {
    std::vector<uint8_t> corrupt = packed;
    // The low four bits of the first byte name the method, 8 for deflate; here they are 2.
    corrupt[0] = 0x12;  // not a zlib header
    TMemoryStream source(corrupt);
    TInflateStream in(source);
    uint8_t b;
    EXPECT_THROW(in.Read(&b, 1), EDecompressionError);
  }
  {
    std::vector<uint8_t> wrongSum = packed;
    ASSERT_GT(wrongSum.size(), 4u);
    // The last four bytes are the checksum, so the data itself still inflates and only the final
    // comparison fails.
    wrongSum[wrongSum.size() - 1] ^= 1;
    TMemoryStream source(wrongSum);
    TInflateStream in(source);
    // The extra byte makes the read go on past the data to the checksum.
    std::vector<uint8_t> back(original.size() + 1);
    EXPECT_THROW(in.Read(back.data(), back.size()), EDecompressionError);
  }
}

TEST(ZlibStreams, InPlaceSourceIsLeftRightAfterTheZlibStream) {
  const std::vector<uint8_t> original = SomeBytes(300000);
  std::vector<uint8_t> bytes = Deflate(original);
  const size_t packedSize = bytes.size();
  // These bytes stand for whatever follows the packed data. The source must stop in front of them,
  // so that its next reader gets the 7.
  bytes.insert(bytes.end(), {7, 8, 9});
  TMemoryViewStream source(bytes);
  {
    TInflateStream in(source);
    std::vector<uint8_t> back(original.size() + 1);
    EXPECT_EQ(in.Read(back.data(), back.size()), original.size());
  }
  EXPECT_EQ(source.Position(), packedSize);
  uint8_t next = 0;
  EXPECT_EQ(source.Read(&next, 1), 1u);
  EXPECT_EQ(next, 7);
}

class TempDir : public testing::Test {
protected:
  void SetUp() override {
    // Process id and test name keep tests that run at the same time out of each other's files.
    dir = std::filesystem::temp_directory_path() /
          ("orvix_streams_" + std::to_string(::getpid()) + "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = (dir / name).string();
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
  }
  std::filesystem::path dir;
};

using FileStreams = TempDir;

TEST_F(FileStreams, RegionIsClampedToTheFile) {
  const std::string path = Write("f.bin", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  struct Case {
    uint64_t offset, length;
    std::vector<uint8_t> want;
  };
  // In a file of ten bytes, 100 bytes from offset 8 come down to two, and an offset past the end
  // gives an empty stream instead of an error.
  const Case cases[] = {{0, TFileRegionStream::npos, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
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
    // The message has to name the file that could not be opened.
    EXPECT_NE(std::string(e.what()).find("none"), std::string::npos);
  }
}

TEST_F(FileStreams, AppendedResourcesAreFoundByName) {
  const std::vector<uint8_t> program = {0x7F, 'E', 'L', 'F', 1, 2, 3};
  const std::string path = (dir / "viewer").string();
  {
    TFileWriteStream out(path);
    WriteStreamBuffer(out, program.data(), program.size());
    WriteStreamBuffer(out, "first", 5);
    // A trailer follows its payload and takes the name's length plus 20 bytes.
    WriteResourceTrailer(out, "OTHER", 5);
    WriteStreamBuffer(out, "payload!", 8);
    WriteResourceTrailer(out, ViewerDataResourceName, 8);
    out.Close();
  }
  const auto data = FindAppendedResource(path, ViewerDataResourceName);
  ASSERT_TRUE(data);
  // The program's 7 bytes, the first payload's 5 and its trailer of 5 + 20 put this payload at
  // offset 37. Finding OTHER as well means that the search goes back past the last resource to
  // earlier ones.
  EXPECT_EQ(data->Offset, program.size() + 5 + 5 + 20);
  EXPECT_EQ(data->Size, 8u);
  const auto other = FindAppendedResource(path, "OTHER");
  ASSERT_TRUE(other);
  EXPECT_EQ(other->Offset, program.size());
  EXPECT_FALSE(FindAppendedResource(path, "MISSING"));

  std::unique_ptr<TStream> s = OpenDataResource(path, ViewerDataResourceName);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->UnreadBytes().size(), 8u);  // mapped: the inflater uses it in place
  char text[9] = {};
  // Asks for nine bytes and gets eight; the ninth stays zero and ends the string for the
  // comparison.
  EXPECT_EQ(s->Read(text, 9), 8u);
  EXPECT_STREQ(text, "payload!");
}

TEST_F(FileStreams, MappedRegionsMatchFileRegions) {
  std::vector<uint8_t> bytes(10000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 31);
  const std::string path = Write("big", bytes);
  // The offsets lie around a 4096-byte page boundary and the file's end. From 9999 a single byte
  // is left, from 10000 on none. The plain stream supplies the expected bytes.
  for (uint64_t offset : {0u, 1u, 4095u, 4096u, 9999u, 10000u, 20000u}) {
    SCOPED_TRACE(offset);
    TFileRegionStream plain(path, offset, 5000);
    std::vector<uint8_t> want(6000);
    want.resize(plain.Read(want.data(), want.size()));
    auto mapped = TMappedFileStream::Open(path, offset, 5000);
    if (want.empty()) {
      // For an empty region, no mapping and an empty one are equally acceptable.
      EXPECT_TRUE(!mapped || mapped->UnreadBytes().empty());
      continue;
    }
    ASSERT_TRUE(mapped);
    EXPECT_TRUE(std::equal(want.begin(), want.end(), mapped->UnreadBytes().begin(), mapped->UnreadBytes().end()));
    // Read must go on from where Consume stopped, so the next byte is the one at the middle.
    mapped->Consume(want.size() / 2);
    uint8_t b = 0;
    EXPECT_EQ(mapped->Read(&b, 1), 1u);
    EXPECT_EQ(b, want[want.size() / 2]);
  }
}

TEST_F(FileStreams, DamagedOrMissingTrailersMeanNoResource) {
  std::vector<uint8_t> bytes = {'x', 'y'};
  const char magic[] = "ORVXRSRC";
  // A trailer whose payload size runs past the start of the file.
  const uint32_t nameLength = 1;
  const uint64_t size = 1000;
  // The trailer is built by hand: name, four bytes of name length, eight of payload size, eight of
  // magic. The whole file has 23 bytes, so a payload of 1000 cannot lie in front of it.
  bytes.push_back('A');
  bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&nameLength), reinterpret_cast<const uint8_t*>(&nameLength) + 4);
  bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&size), reinterpret_cast<const uint8_t*>(&size) + 8);
  bytes.insert(bytes.end(), magic, magic + 8);
  EXPECT_FALSE(FindAppendedResource(Write("bad", bytes), "A"));
  // Three bytes cannot even hold the 20 fixed bytes of a trailer.
  EXPECT_FALSE(FindAppendedResource(Write("tiny", {1, 2, 3}), "A"));
  EXPECT_FALSE(FindAppendedResource((dir / "absent").string(), "A"));
  EXPECT_EQ(OpenDataResource((dir / "absent").string(), "A"), nullptr);
  // The test program itself carries no map.
  EXPECT_EQ(OpenOwnDataResource(ViewerDataResourceName), nullptr);
}

}  // namespace
}  // namespace orvix
