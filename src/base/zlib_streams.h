#pragma once
// zlib (RFC 1950) streams: an inflating reader and a deflating writer.

#include <cstdint>
#include <memory>

#include "base/stream.h"

struct z_stream_s;

namespace orvix {

// Inflates a zlib stream read from `source` in one forward pass. Small reads
// are served from an internal buffer; large ones inflate straight into the
// caller's memory. A source that exposes its bytes in memory is inflated in
// place, without copying the compressed data. A corrupt stream raises EDecompressionError; a source that
// ends early gives a short read. Bytes after the end of the zlib stream are
// never delivered.
class TInflateStream : public TStream {
public:
  explicit TInflateStream(TStream& source);
  ~TInflateStream() override;
  TInflateStream(const TInflateStream&) = delete;
  TInflateStream& operator=(const TInflateStream&) = delete;

  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void*, size_t) override { return 0; }
  // True once the zlib stream's end (with a valid checksum) was reached.
  bool Finished() const { return FFinished; }

private:
  size_t Inflate(uint8_t* target, size_t count);

  void FeedInput();

  TStream& FSource;
  std::unique_ptr<z_stream_s> FZ;
  bool FInPlace = false;  // next_in points into the source's own memory
  // Not zero-filled: a stream reading a small map should not pay for
  // clearing buffers it barely uses.
  std::unique_ptr<uint8_t[]> FInput;  // only for sources not in memory
  std::unique_ptr<uint8_t[]> FOutput;
  size_t FOutputStart = 0, FOutputEnd = 0;  // pending bytes in FOutput
  bool FSourceEnded = false;
  bool FFinished = false;
  // The data is damaged beyond what has been delivered: the next read raises.
  bool FDamaged = false;
};

// Compresses everything written into one zlib stream on `sink`. Finish must be
// called to complete the stream; failures of the sink raise the write error.
class TDeflateStream : public TStream {
public:
  explicit TDeflateStream(TStream& sink, int level = 9);
  ~TDeflateStream() override;
  TDeflateStream(const TDeflateStream&) = delete;
  TDeflateStream& operator=(const TDeflateStream&) = delete;

  size_t Read(void*, size_t) override { return 0; }
  size_t Write(const void* buffer, size_t count) override;
  void Finish();

private:
  void Pump(int flush);

  TStream& FSink;
  std::unique_ptr<z_stream_s> FZ;
  std::unique_ptr<uint8_t[]> FOutput;
  bool FFinished = false;
};

}  // namespace orvix
