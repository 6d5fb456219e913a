#pragma once
// A stream that hides that its bytes are in memory, so that readers take
// their streaming path (the document then inflates through zlib).

#include "base/stream.h"

namespace orvix::test {

class TOpaqueStream : public TStream {
public:
  explicit TOpaqueStream(TStream& inner) : FInner(inner) {}
  size_t Read(void* buffer, size_t count) override { return FInner.Read(buffer, count); }
  size_t Write(const void*, size_t) override { return 0; }

private:
  TStream& FInner;
};

}  // namespace orvix::test
