// libFuzzer target: arbitrary bytes as a toolbar layout stream, read and
// written back. Any outcome but an EOrvixError (or a clean read) is a fault.

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/errors.h"
#include "base/memory_stream.h"
#include "toolbars/toolbar_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orvix::TToolbarLayout layout;
  try {
    orvix::TMemoryViewStream stream(std::span<const uint8_t>(data, size));
    layout.ReadLayout(stream);
  } catch (const orvix::EOrvixError&) {
  }
  // What was read, also in part, must write back.
  orvix::TMemoryStream out;
  layout.WriteLayout(out);
  return 0;
}
