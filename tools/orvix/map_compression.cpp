#include "tools/orvix/map_compression.h"

#include <libdeflate.h>
#include <zlib.h>

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>

#include "document/stream.h"
#include "viewer/run_together.h"

namespace orvix::tool {
namespace {

struct TFreeCompressor {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// Measures what a document writes, so that its bytes get one exact buffer
// instead of a growing one that may hold twice as much.
class TCountingStream : public TStream {
public:
  size_t Read(void*, size_t) override { return 0; }
  size_t Write(const void*, size_t count) override { return Size += count, count; }
  size_t Size = 0;
};

class TAppendingStream : public TStream {
public:
  explicit TAppendingStream(std::vector<uint8_t>& bytes) : FBytes(bytes) {}
  size_t Read(void*, size_t) override { return 0; }
  size_t Write(const void* buffer, size_t count) override {
    const auto* b = static_cast<const uint8_t*>(buffer);
    FBytes.insert(FBytes.end(), b, b + count);
    return count;
  }

private:
  std::vector<uint8_t>& FBytes;
};

std::vector<uint8_t> Content(const TMapViewerData& document) {
  TCountingStream counter;
  document.WriteContent(counter);
  std::vector<uint8_t> bytes;
  bytes.reserve(counter.Size);
  TAppendingStream content(bytes);
  document.WriteContent(content);
  return bytes;
}

// Parts compressed side by side, each primed with the 32 KiB before it, so
// that matches reach back across the seams as in one stream.
constexpr size_t PartBytes = size_t(4) << 20;
constexpr size_t Window = 32768;
// Below this many threads one libdeflate stream is faster than zlib's parts.
constexpr int MinParallelThreads = 4;
// zlib's level for the parts: within a few per cent of libdeflate's 6.
constexpr int PartLevel = 6;
// The level the parts stand in for; other levels are libdeflate's as asked.
constexpr int DefaultLevel = 6;

struct TPart {
  std::vector<uint8_t> Deflated;
  uLong Adler = 0;
};

// Raw deflate of bytes[from, to): a final block for the last part, else an
// empty stored block that ends it on a byte, where the next part begins.
TPart DeflatePart(const std::vector<uint8_t>& bytes, size_t from, size_t to) {
  z_stream z{};
  if (deflateInit2(&z, PartLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::bad_alloc();
  const auto end = std::unique_ptr<z_stream, int (*)(z_stream*)>(&z, deflateEnd);
  if (from > 0) {
    const size_t primed = std::min(from, Window);
    deflateSetDictionary(&z, bytes.data() + from - primed, uInt(primed));
  }
  TPart part;
  part.Deflated.resize(deflateBound(&z, uLong(to - from)) + 16);
  z.next_in = const_cast<Bytef*>(bytes.data() + from);
  z.avail_in = uInt(to - from);
  z.next_out = part.Deflated.data();
  z.avail_out = uInt(part.Deflated.size());
  const bool last = to == bytes.size();
  const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
  if (result != (last ? Z_STREAM_END : Z_OK) || z.avail_in != 0) throw std::runtime_error("deflate");
  part.Deflated.resize(z.total_out);
  part.Adler = adler32_z(adler32(0, nullptr, 0), bytes.data() + from, to - from);
  return part;
}

// One zlib stream (RFC 1950) of parts compressed on all threads.
std::vector<uint8_t> CompressInParts(const std::vector<uint8_t>& bytes) {
  const size_t count = std::max<size_t>(1, (bytes.size() + PartBytes - 1) / PartBytes);
  std::vector<TPart> parts(count);
  std::atomic<bool> failed = false;
  RunTogether(count, [&](size_t I) {
    try {
      parts[I] = DeflatePart(bytes, I * PartBytes, std::min(bytes.size(), (I + 1) * PartBytes));
    } catch (...) {
      failed = true;
    }
  });
  if (failed) throw std::bad_alloc();
  size_t total = 2 + 4;
  for (const TPart& p : parts) total += p.Deflated.size();
  std::vector<uint8_t> packed;
  packed.reserve(total);
  packed.insert(packed.end(), {0x78, 0x9C});  // deflate, 32 KiB window, default level
  uLong adler = adler32(0, nullptr, 0);
  for (size_t i = 0; i < count; ++i) {
    packed.insert(packed.end(), parts[i].Deflated.begin(), parts[i].Deflated.end());
    const size_t length = std::min(bytes.size(), (i + 1) * PartBytes) - i * PartBytes;
    adler = adler32_combine(adler, parts[i].Adler, z_off_t(length));
    std::vector<uint8_t>().swap(parts[i].Deflated);
  }
  for (int shift = 24; shift >= 0; shift -= 8) packed.push_back(uint8_t(adler >> shift));
  return packed;
}

std::vector<uint8_t> Compress(const std::vector<uint8_t>& bytes, int level) {
  if (level == DefaultLevel && bytes.size() > PartBytes &&
      QThreadPool::globalInstance()->maxThreadCount() >= MinParallelThreads)
    return CompressInParts(bytes);
  const std::unique_ptr<libdeflate_compressor, TFreeCompressor> compressor(libdeflate_alloc_compressor(level));
  if (!compressor) throw std::bad_alloc();
  std::vector<uint8_t> packed(libdeflate_zlib_compress_bound(compressor.get(), bytes.size()));
  packed.resize(libdeflate_zlib_compress(compressor.get(), bytes.data(), bytes.size(), packed.data(), packed.size()));
  return packed;
}

}  // namespace

std::vector<uint8_t> CompressMap(const TMapViewerData& document, int level) { return Compress(Content(document), level); }

std::vector<uint8_t> CompressMapAndClear(TMapViewerData& document, int level) {
  const std::vector<uint8_t> bytes = Content(document);
  document.ClearLayers();
  return Compress(bytes, level);
}

}  // namespace orvix::tool
