#pragma once
// The bundle of a portable viewer: every file the viewer needs beyond the C
// library (itself, its shared libraries, Qt's plugins, fonts, translations and
// licence texts), as one zlib stream appended to the launcher as the resource
// ORVIX_VIEWER_BUNDLE. The packed map follows it as a resource of its own.
//
// Layout of the resource: THeader, then one zlib stream holding the files one
// after another, each as: path length (uint16), path (UTF-8, relative, "/"
// separated), mode (uint32, permission bits), size (uint64), the bytes.
// Integers are little-endian. The files come in byte order of their paths.

#include <cstdint>
#include <string_view>

namespace orvix::bundle {

inline constexpr std::string_view kBundleResourceName = "ORVIX_VIEWER_BUNDLE";
inline constexpr char kMagic[8] = {'O', 'R', 'V', 'X', 'B', 'N', 'D', 'L'};
inline constexpr uint32_t kFormatVersion = 2;

// Limits a damaged bundle cannot get past.
inline constexpr uint32_t kMaxFiles = 100000;
inline constexpr uint16_t kMaxPathLength = 1024;
inline constexpr uint64_t kMaxUnpackedSize = uint64_t(4) << 30;

#pragma pack(push, 1)
struct THeader {
  char Magic[8];
  uint32_t Version;
  uint32_t FileCount;
  // Names the unpacked copy: a hash of the compressed stream.
  uint64_t Key;
  // The sum of the files' sizes.
  uint64_t UnpackedSize;
  // What the unpacked copy must hash to (see tree_digest.h).
  unsigned char TreeDigest[32];
};
#pragma pack(pop)

// 64-bit FNV-1a, continued from `hash` over `size` bytes.
uint64_t HashBytes(uint64_t hash, const void* data, uint64_t size);
inline constexpr uint64_t kHashSeed = 0xcbf29ce484222325ull;

// A relative path of plain names: no empty, "." or ".." parts, not absolute.
bool IsSafeRelativePath(std::string_view path);

}  // namespace orvix::bundle
