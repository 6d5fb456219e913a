// The system services under the streams, on each system: Windows paths
// in any letters (the wide API) and offsets past 4 GiB (MinGW's off_t and
// long have 32 bits).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#ifdef _WIN32
#include <windows.h>
#include <winioctl.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "base/file_stream.h"
#include "base/mapped_file_stream.h"
#include "base/memory_stream.h"
#include "base/platform.h"
#include "base/stream_io.h"
#include "document/appended_resource.h"
#include "document/data_resource.h"

namespace orvix {
namespace {

namespace fs = std::filesystem;

// The core's form of a path: UTF-8 on Windows, the system's bytes elsewhere.
std::string CorePath(const fs::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

struct TPiece {
  uint64_t Offset;
  std::string Bytes;
};

// A file of `size` bytes that holds only `pieces`, with holes elsewhere;
// false when the filesystem cannot hold such a file sparsely.
bool MakeSparseFile(const fs::path& path, uint64_t size, const std::vector<TPiece>& pieces) {
#ifdef _WIN32
  const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD returned = 0;
  LARGE_INTEGER end;
  end.QuadPart = LONGLONG(size);
  bool ok = ::DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr) &&
            ::SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && ::SetEndOfFile(file);
  for (const TPiece& piece : pieces) {
    OVERLAPPED at{};
    at.Offset = DWORD(piece.Offset & 0xFFFFFFFFu);
    at.OffsetHigh = DWORD(piece.Offset >> 32);
    DWORD written = 0;
    ok = ok && ::WriteFile(file, piece.Bytes.data(), DWORD(piece.Bytes.size()), &written, &at) &&
         written == piece.Bytes.size();
  }
  ::CloseHandle(file);
  return ok;
#else
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = ::ftruncate(fd, off_t(size)) == 0;
  for (const TPiece& piece : pieces)
    ok = ok && ::pwrite(fd, piece.Bytes.data(), piece.Bytes.size(), off_t(piece.Offset)) == ssize_t(piece.Bytes.size());
  ::close(fd);
  return ok;
#endif
}

std::string ReadRegion(const std::string& path, uint64_t offset, size_t count) {
  TFileRegionStream in(path, offset, count);
  std::string bytes(count, '\0');
  bytes.resize(in.Read(bytes.data(), count));
  return bytes;
}

std::string ReadMapped(const std::string& path, uint64_t offset, size_t count) {
  const auto in = TMappedFileStream::Open(path, offset, count);
  if (!in) return "(not mapped)";
  const std::span<const uint8_t> bytes = in->UnreadBytes();
  return std::string(bytes.begin(), bytes.end());
}

class Platform : public testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          (std::string("orvix_platform_") + testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(Platform, NamesItsOwnProgramAndMemory) {
  const std::string self = OwnExecutableFile();
  ASSERT_FALSE(self.empty());
  EXPECT_GT(FileSize(self), 0u);
  EXPECT_GT(PhysicalMemory(), size_t(64) << 20);
}

// Every way the core opens a file takes a path with Cyrillic letters, in a
// folder with them too.
TEST_F(Platform, PathsWithCyrillicLettersOpenEveryWay) {
  const fs::path file = dir / u8"Карты" / u8"Ёлки и ящерицы.карта";
  fs::create_directory(file.parent_path());
  const std::string path = CorePath(file);
  {
    TFileWriteStream out(path);
    WriteStreamBuffer(out, "program", 7);
    WriteStreamBuffer(out, "payload", 7);
    WriteResourceTrailer(out, "ORVIX_TEST", 7);
    out.Close();
  }
  EXPECT_TRUE(fs::exists(file));
  EXPECT_EQ(FileSize(path), 14u + 10 + 4 + 8 + 8);
  EXPECT_EQ(ReadRegion(path, 7, 7), "payload");
  EXPECT_EQ(ReadMapped(path, 7, 7), "payload");
  const std::optional<TResourceLocation> at = FindAppendedResource(path, "ORVIX_TEST");
  ASSERT_TRUE(at);
  EXPECT_EQ(at->Offset, 7u);
  const std::unique_ptr<TStream> resource = OpenDataResource(path, "ORVIX_TEST");
  ASSERT_TRUE(resource);
  char payload[8] = {};
  EXPECT_EQ(resource->Read(payload, 8), 7u);
  EXPECT_STREQ(payload, "payload");
}

// Offsets past 4 GiB: cut to 31 or 32 bits they would land near the start,
// where the file holds only zeros.
TEST_F(Platform, OffsetsPastFourGigabytesReachTheirBytes) {
  constexpr uint64_t kMiddle = (uint64_t(2) << 30) + 7;
  constexpr uint64_t kFar = (uint64_t(4) << 30) + 12345;  // not on a page or 64 KiB boundary
  TMemoryStream trailer;
  WriteResourceTrailer(trailer, "ORVIX_FAR", 3);
  const std::vector<uint8_t> trailerBytes = trailer.TakeBytes();
  const std::string trailerText(trailerBytes.begin(), trailerBytes.end());
  const fs::path file = dir / "sparse.bin";
  const uint64_t size = kFar + 3 + trailerText.size();
  if (!MakeSparseFile(file, size, {{kMiddle, "mid"}, {kFar, "far"}, {kFar + 3, trailerText}}))
    GTEST_SKIP() << "this filesystem holds no sparse file over 4 GiB";
  const std::string path = CorePath(file);

  EXPECT_EQ(FileSize(path), size);
  EXPECT_EQ(ReadRegion(path, kMiddle, 3), "mid");
  EXPECT_EQ(ReadRegion(path, kFar, 3), "far");
  EXPECT_EQ(ReadMapped(path, kMiddle, 3), "mid");
  EXPECT_EQ(ReadMapped(path, kFar, 3), "far");
  const std::optional<TResourceLocation> at = FindAppendedResource(path, "ORVIX_FAR");
  ASSERT_TRUE(at);
  EXPECT_EQ(at->Offset, kFar);
  EXPECT_EQ(at->Size, 3u);
}

}  // namespace
}  // namespace orvix
