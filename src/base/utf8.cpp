/*
 * Converts between UTF-8 bytes and code points by shifting six bits per continuation byte, keeping
 * no state between calls.
 */
#include "base/utf8.h"

#include <cstdint>

namespace orvix {

// Reads text[pos] unconditionally, so `pos` must be below text.size(). On false, `cp` may hold a
// partial value or be untouched.
bool DecodeUtf8(std::string_view text, std::size_t& pos, char32_t& cp) {
  const auto lead = std::uint8_t(text[pos]);
  int length = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    length = 1, cp = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, minimum = 0x10000;
  } else {
    ++pos;
    return false;
  }
  int taken = 1;
  while (taken < length && pos + taken < text.size() && (std::uint8_t(text[pos + taken]) & 0xC0) == 0x80) {
    cp = cp << 6 | (std::uint8_t(text[pos + taken]) & 0x3F);
    ++taken;
  }
  pos += std::size_t(taken);
  // `minimum` rejects overlong forms: C0 80 takes both bytes but yields 0, below 0x80, so it fails
  // with `pos` moved by two.
  return taken == length && cp >= minimum && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    // For example, U+0416 gives D0 (C0 | 10) and 96 (80 | 16).
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

}  // namespace orvix
