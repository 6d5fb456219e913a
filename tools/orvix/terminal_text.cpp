/*
 * Copies a text while replacing what a terminal could act on or could not decode. ForTerminal
 * walks it one UTF-8 sequence at a time, and SequenceLength both validates the sequence and yields
 * its code point.
 */
#include "tools/orvix/terminal_text.h"

#include <cstdio>

namespace orvix::tool {
namespace {

void AppendEscape(std::string& out, const char* format, unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, format, value);
  out += text;
}

// The length of the valid UTF-8 sequence at `at`, 0 when there is none.
size_t SequenceLength(std::string_view text, size_t at, unsigned& codePoint) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned lead = byte(at);
  const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  // The mask strips the length bits of the lead byte: for three bytes 0x7F >> 3 leaves 0x0F, its
  // four payload bits.
  codePoint = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(at + i) & 0x3F);
  }
  static constexpr unsigned kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms, surrogates and values beyond Unicode. The bytes C0 AF would decode to
  // 0x2F, which is below the 0x80 that two bytes must reach.
  if (codePoint < kLeast[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint < 0xE000)) return 0;
  return length;
}

}  // namespace

std::string ForTerminal(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    unsigned codePoint = 0;
    const size_t length = SequenceLength(text, at, codePoint);
    if (length == 0) {
      // Only one byte is consumed, so a valid sequence right after a broken one is still
      // recognised.
      AppendEscape(out, "\\x%02x", static_cast<unsigned char>(text[at]));
      ++at;
      continue;
    }
    if ((codePoint < 0x20 && codePoint != '\n' && codePoint != '\t') || codePoint == 0x7F)
      AppendEscape(out, "\\x%02x", codePoint);
    else if (codePoint >= 0x80 && codePoint < 0xA0)
      AppendEscape(out, "\\u%04x", codePoint);
    else
      out.append(text.substr(at, length));
    at += length;
  }
  return out;
}

}  // namespace orvix::tool
