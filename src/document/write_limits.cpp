/*
 * Stops values the format cannot hold before they are narrowed or written: both checks compare
 * sizes as size_t and pass an excess to one helper that fills the message template and throws.
 */
#include "document/write_limits.h"

#include <limits>
#include <string>

#include "base/cp1251.h"
#include "base/errors.h"
#include "base/stream_io.h"
#include "document/texts.h"

namespace orvix {
namespace {

// A name in a message is cut after this many characters.
constexpr size_t kLabelChars = 60;

[[noreturn]] void Refuse(std::string_view what, size_t value, size_t limit) {
  std::string message = document_texts::kTooLargeForFormat;
  message.replace(message.find("%w"), 2, what);
  message.replace(message.find("%v"), 2, std::to_string(value));
  message.replace(message.find("%l"), 2, std::to_string(limit));
  throw EStreamError(message);
}

}  // namespace

int32_t CheckedCount(size_t count, std::string_view what) {
  constexpr size_t limit = size_t(std::numeric_limits<int32_t>::max());
  // Compared before the cast, which would turn 2147483648 into a negative count; 2147483647 still
  // passes.
  if (count > limit) Refuse(what, count, limit);
  return int32_t(count);
}

void CheckStringFits(std::string_view text, std::string_view what) {
  if (text.size() > size_t(kMaxStreamStringLength)) Refuse(what, text.size(), size_t(kMaxStreamStringLength));
}

std::string LayerLabel(int index, std::string_view cp1251Name) {
  // Cut while still one byte per character, so no UTF-8 sequence is split; a 60-byte name stays
  // whole, a 61-byte one loses its last character and gains the ellipsis.
  std::string name = Cp1251ToUtf8(cp1251Name.substr(0, kLabelChars));
  if (cp1251Name.size() > kLabelChars) name += "…";
  return std::string(document_texts::kLayerWord) + " " + std::to_string(index) + " «" + name + "»";
}

}  // namespace orvix
