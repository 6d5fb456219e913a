#include "base/zlib_streams.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "base/errors.h"
#include "base/stream_io.h"
#include "base/texts.h"

namespace orvix {
namespace {

constexpr size_t kBufferSize = 256 * 1024;

}  // namespace

TInflateStream::TInflateStream(TStream& source)
    : FSource(source), FZ(std::make_unique<z_stream>()), FOutput(new uint8_t[kBufferSize]) {
  if (inflateInit(FZ.get()) != Z_OK) throw EDecompressionError(base_texts::kInflateError);
}

void TInflateStream::FeedInput() {
  if (FInPlace) FSource.Consume(FZ->next_in - FSource.UnreadBytes().data());
  const std::span<const uint8_t> view = FSource.UnreadBytes();
  FInPlace = !view.empty();
  if (FInPlace) {
    FZ->next_in = const_cast<Bytef*>(view.data());
    FZ->avail_in = uInt(std::min<size_t>(view.size(), UINT_MAX));
    return;
  }
  if (!FInput) FInput.reset(new uint8_t[kBufferSize]);
  const size_t n = FSource.Read(FInput.get(), kBufferSize);
  if (n == 0) FSourceEnded = true;
  FZ->next_in = FInput.get();
  FZ->avail_in = uInt(n);
}

TInflateStream::~TInflateStream() {
  // Leave the source just after what was inflated.
  if (FInPlace) FSource.Consume(FZ->next_in - FSource.UnreadBytes().data());
  inflateEnd(FZ.get());
}

// Inflates up to `count` bytes into `target`, pulling input from the source as
// needed; returns fewer only at the end of the stream or of the source.
size_t TInflateStream::Inflate(uint8_t* target, size_t count) {
  if (FDamaged) throw EDecompressionError(base_texts::kInflateError);
  size_t done = 0;
  while (done < count && !FFinished) {
    if (FZ->avail_in == 0 && !FSourceEnded) FeedInput();
    FZ->next_out = target + done;
    FZ->avail_out = uInt(std::min<size_t>(count - done, UINT_MAX));
    const uInt before = FZ->avail_out;
    const int rc = inflate(FZ.get(), Z_NO_FLUSH);
    done += before - FZ->avail_out;
    if (rc == Z_STREAM_END) {
      FFinished = true;
    } else if (rc == Z_BUF_ERROR) {
      if (FSourceEnded && FZ->avail_in == 0) break;  // truncated: a short read
    } else if (rc != Z_OK) {
      // What was inflated before the damage is still good data: hand it out
      // first, so that a reader keeps everything up to the damaged part.
      FDamaged = true;
      if (done == 0) throw EDecompressionError(base_texts::kInflateError);
      break;
    }
  }
  return done;
}

size_t TInflateStream::Read(void* buffer, size_t count) {
  auto* out = static_cast<uint8_t*>(buffer);
  size_t done = std::min(count, FOutputEnd - FOutputStart);
  if (done > 0) {
    std::memcpy(out, FOutput.get() + FOutputStart, done);
    FOutputStart += done;
  }
  while (done < count) {
    const size_t rest = count - done;
    if (rest >= kBufferSize) {
      done += Inflate(out + done, rest);
      // A read cut short by damage is the damage, not the end of the data.
      if (done < count && FDamaged) throw EDecompressionError(base_texts::kInflateError);
      return done;
    }
    FOutputStart = 0;
    FOutputEnd = Inflate(FOutput.get(), kBufferSize);
    if (FOutputEnd == 0) break;
    const size_t n = std::min(rest, FOutputEnd);
    std::memcpy(out + done, FOutput.get(), n);
    FOutputStart = n;
    done += n;
  }
  return done;
}

TDeflateStream::TDeflateStream(TStream& sink, int level)
    : FSink(sink), FZ(std::make_unique<z_stream>()), FOutput(new uint8_t[kBufferSize]) {
  if (deflateInit(FZ.get(), level) != Z_OK) throw EStreamError(base_texts::kDeflateError);
}

TDeflateStream::~TDeflateStream() { deflateEnd(FZ.get()); }

void TDeflateStream::Pump(int flush) {
  int rc;
  do {
    FZ->next_out = FOutput.get();
    FZ->avail_out = uInt(kBufferSize);
    rc = deflate(FZ.get(), flush);
    if (rc == Z_STREAM_ERROR) throw EStreamError(base_texts::kDeflateError);
    WriteStreamBuffer(FSink, FOutput.get(), kBufferSize - FZ->avail_out);
  } while (FZ->avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
}

size_t TDeflateStream::Write(const void* buffer, size_t count) {
  if (FFinished) return 0;
  const auto* in = static_cast<const uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    const size_t n = std::min<size_t>(count - done, UINT_MAX);
    FZ->next_in = const_cast<uint8_t*>(in + done);
    FZ->avail_in = uInt(n);
    Pump(Z_NO_FLUSH);
    done += n;
  }
  return count;
}

void TDeflateStream::Finish() {
  if (FFinished) return;
  FZ->next_in = nullptr;
  FZ->avail_in = 0;
  Pump(Z_FINISH);
  FFinished = true;
}

}  // namespace orvix
