#include "tools/orvix/map_compression.h"

#include <libdeflate.h>
#include <zlib.h>

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <deque>
#include <future>
#include <memory>
#include <span>
#include <stdexcept>

#include "base/stream.h"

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
  // The reservation is exact as long as both passes write the same bytes; a longer second pass
  // would still be stored, at the cost of a reallocation.
  bytes.reserve(counter.Size);
  TAppendingStream content(bytes);
  document.WriteContent(content);
  return bytes;
}

// Parts compressed side by side, each primed with the 32 KiB before it, so
// that matches reach back across the seams as in one stream.
constexpr size_t kPartBytes = size_t(4) << 20;
constexpr size_t kWindow = 32768;
// zlib's level for the parts: within a few per cent of libdeflate's 6.
constexpr int kPartLevel = 6;
// The level the parts stand in for; other levels are libdeflate's as asked.
constexpr int kDefaultLevel = 6;

std::vector<uint8_t> Whole(const std::vector<uint8_t>& bytes, int level) {
  const std::unique_ptr<libdeflate_compressor, TFreeCompressor> compressor(libdeflate_alloc_compressor(level));
  if (!compressor) throw std::bad_alloc();
  std::vector<uint8_t> packed(libdeflate_zlib_compress_bound(compressor.get(), bytes.size()));
  packed.resize(libdeflate_zlib_compress(compressor.get(), bytes.data(), bytes.size(), packed.data(), packed.size()));
  return packed;
}

struct TPart {
  std::vector<uint8_t> Deflated;
  uLong Adler = 0;
  size_t Length = 0;
};

// Raw deflate of `data`, primed with `primer` (the bytes just before it): a
// final block for the last part, else an empty stored block that ends it on
// a byte, where the next part begins.
TPart DeflatePart(std::span<const uint8_t> primer, std::span<const uint8_t> data, bool last) {
  z_stream z{};
  if (deflateInit2(&z, kPartLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::bad_alloc();
  const auto end = std::unique_ptr<z_stream, int (*)(z_stream*)>(&z, deflateEnd);
  if (!primer.empty()) deflateSetDictionary(&z, primer.data(), uInt(primer.size()));
  TPart part;
  part.Deflated.resize(deflateBound(&z, uLong(data.size())) + 16);
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = uInt(data.size());
  z.next_out = part.Deflated.data();
  z.avail_out = uInt(part.Deflated.size());
  const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
  if (result != (last ? Z_STREAM_END : Z_OK) || z.avail_in != 0) throw std::runtime_error("deflate");
  part.Deflated.resize(z.total_out);
  part.Adler = adler32_z(adler32(0, nullptr, 0), data.data(), data.size());
  part.Length = data.size();
  return part;
}

// One zlib stream (RFC 1950) of parts compressed on the pool's threads as
// the document's bytes come: only the parts in hand are held, never the
// whole document's bytes. A map of one part is one libdeflate stream.
class TPartDeflater : public TStream {
public:
  TPartDeflater() : FThreads(size_t(std::max(QThreadPool::globalInstance()->maxThreadCount(), 1))) {
    FCurrent.reserve(kPartBytes);
  }
  ~TPartDeflater() override {
    for (std::future<TPart>& f : FRunning) f.wait();
  }
  size_t Read(void*, size_t) override { return 0; }
  size_t Write(const void* buffer, size_t count) override {
    const auto* b = static_cast<const uint8_t*>(buffer);
    for (size_t left = count; left > 0;) {
      const size_t n = std::min(left, kPartBytes - FCurrent.size());
      FCurrent.insert(FCurrent.end(), b, b + n);
      b += n, left -= n;
      if (FCurrent.size() == kPartBytes) Send(false);
    }
    return count;
  }
  std::vector<uint8_t> Finish(int level) {
    if (FRunning.empty() && FDone.empty()) return Whole(FCurrent, level);
    Send(true);
    while (!FRunning.empty()) Collect();
    size_t total = 2 + 4;
    for (const TPart& p : FDone) total += p.Deflated.size();
    std::vector<uint8_t> packed;
    packed.reserve(total);
    packed.insert(packed.end(), {0x78, 0x9C});  // deflate, 32 KiB window, default level
    uLong adler = adler32(0, nullptr, 0);
    for (TPart& p : FDone) {
      packed.insert(packed.end(), p.Deflated.begin(), p.Deflated.end());
      adler = adler32_combine(adler, p.Adler, z_off_t(p.Length));
      std::vector<uint8_t>().swap(p.Deflated);
    }
    for (int shift = 24; shift >= 0; shift -= 8) packed.push_back(uint8_t(adler >> shift));
    return packed;
  }

private:
  void Send(bool last) {
    // A part or two per thread in flight: enough to keep them busy.
    while (FRunning.size() > FThreads) Collect();
    std::vector<uint8_t> primer(std::move(FPrimer));
    const size_t keep = std::min(FCurrent.size(), kWindow);
    FPrimer.assign(FCurrent.end() - ptrdiff_t(keep), FCurrent.end());
    FRunning.push_back(std::async(std::launch::async, [primer = std::move(primer), data = std::move(FCurrent), last] {
      return DeflatePart(primer, data, last);
    }));
    FCurrent = {};
    FCurrent.reserve(kPartBytes);
  }
  void Collect() {
    FDone.push_back(FRunning.front().get());
    FRunning.pop_front();
  }

  size_t FThreads;
  std::vector<uint8_t> FCurrent, FPrimer;
  std::deque<std::future<TPart>> FRunning;
  std::vector<TPart> FDone;
};

// In parts whatever the number of threads, so that a map packs to the same
// bytes on every machine: on two threads the parts take about the time of
// one libdeflate stream (the 206 MB of a million points 1.4 s), on one
// twice that.
bool InParts(int level) { return level == kDefaultLevel; }

}  // namespace

std::vector<uint8_t> CompressMap(const TMapViewerData& document, int level) {
  if (!InParts(level)) return Whole(Content(document), level);
  TPartDeflater deflater;
  document.WriteContent(deflater);
  return deflater.Finish(level);
}

std::vector<uint8_t> CompressMapAndClear(TMapViewerData& document, int level) {
  if (!InParts(level)) {
    const std::vector<uint8_t> bytes = Content(document);
    document.ClearLayers();
    return Whole(bytes, level);
  }
  TPartDeflater deflater;
  document.WriteContentAndClear(deflater);
  return deflater.Finish(level);
}

}  // namespace orvix::tool
