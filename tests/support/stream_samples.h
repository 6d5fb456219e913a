/*
 * Builds repeatable input for stream tests: bytes from a fixed seed, which Deflate can compress in
 * memory and TempDir::Write can put in a file that goes away with the test's folder.
 */
#pragma once
// What the stream tests share: sample bytes, their zlib form, and a fresh
// folder per test.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "base/memory_stream.h"
#include "base/stream_io.h"
#include "base/zlib_streams.h"

namespace orvix {

inline std::vector<uint8_t> SomeBytes(size_t n) {
  std::vector<uint8_t> bytes(n);
  std::mt19937 random(7);
  // Byte i is random when 7 divides i, otherwise i / 100 cut to 8 bits: byte 701 is 7, so runs
  // repeat but are broken up.
  for (size_t i = 0; i < n; ++i) bytes[i] = uint8_t(i % 7 == 0 ? random() : i / 100);
  return bytes;
}

inline std::vector<uint8_t> Deflate(const std::vector<uint8_t>& bytes) {
  TMemoryStream out;
  TDeflateStream z(out, 6);
  WriteStreamBuffer(z, bytes.data(), bytes.size());
  // Finish comes before TakeBytes because zlib holds back output until the stream is ended.
  z.Finish();
  return out.TakeBytes();
}

class TempDir : public testing::Test {
protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("orvix_streams_" + std::to_string(::getpid()) + "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
  }
  std::filesystem::path dir;
};

}  // namespace orvix
