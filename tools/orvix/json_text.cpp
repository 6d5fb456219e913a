/*
 * Parses JSON and turns the library's exceptions into a message in `problem`, which stays
 * untouched on success. Syntax errors get a position worked out from the byte offset in the
 * exception.
 */
#include "tools/orvix/json_text.h"

#include <algorithm>

#include "tools/orvix/pack_texts.h"

namespace orvix::tool {
namespace {

// "строка L, знак C" of a byte offset (1-based, as editors count).
std::string Position(const std::string& text, size_t offset) {
  // Keeps the iterator below within the text whatever offset is reported.
  offset = std::min(offset, text.size());
  const size_t line = size_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(offset), '\n')) + 1;
  const size_t lineStart = text.rfind('\n', offset == 0 ? 0 : offset - 1);
  const size_t column = lineStart == std::string::npos || offset == 0 ? offset : offset - lineStart - 1;
  return std::string(pack_texts::kLineWord) + " " + std::to_string(line) + ", " + pack_texts::kColumnWord + " " +
         std::to_string(column == 0 ? 1 : column);
}

}  // namespace

nlohmann::json ParseJsonText(const std::string& text, std::string& problem) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::out_of_range&) {
    // This exception carries no byte offset, so the message names no position.
    problem = std::string(pack_texts::kNumberOutOfRange);
  } catch (const nlohmann::json::parse_error& e) {
    const bool overflow = std::string(e.what()).find("number overflow") != std::string::npos;
    problem = std::string(overflow ? pack_texts::kNumberOutOfRange : pack_texts::kNotJson) + " (" +
              Position(text, e.byte == 0 ? 0 : e.byte - 1) + ")";
  }
  // Null would not do as a failure mark, since the text "null" is a valid document.
  return nlohmann::json(nlohmann::json::value_t::discarded);
}

}  // namespace orvix::tool
