#pragma once
// The digest of an unpacked bundle: SHA-256 over its files in byte order of
// their paths, each as path length (uint16), path, mode (uint32, the bits
// 0755 kept), size (uint64) and the SHA-256 of its bytes (so that the files
// can be hashed at once, on every core). The bundler writes it into the
// bundle's header; the launcher checks the copy it runs against it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <nettle/sha2.h>

namespace orvix::bundle {

using TDigest = std::array<unsigned char, SHA256_DIGEST_SIZE>;

// The permission bits an unpacked file keeps.
inline constexpr uint32_t kKeptModeBits = 0755;

class THasher {
public:
  THasher();
  void Add(const void* data, size_t size);
  TDigest Finish();

private:
  sha256_ctx FContext;
};

class TTreeHasher {
public:
  // The next file, `content` the digest of its bytes.
  void AddFile(std::string_view path, uint32_t mode, uint64_t size, const TDigest& content);
  TDigest Finish() { return FHasher.Finish(); }

private:
  THasher FHasher;
};

// Whether the tree below the open folder `folderFd` is exactly the one of
// `expected`: regular files and folders only, all owned by this user and
// writable by nobody else.
bool TreeMatches(int folderFd, const TDigest& expected);

}  // namespace orvix::bundle
