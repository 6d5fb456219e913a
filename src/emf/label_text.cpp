/*
 * Turns label bytes into UTF-16, by a table lookup per byte or by a decoding loop that puts a
 * replacement character where a sequence is bad and carries on.
 */
#include "emf/label_text.h"

#include <cstdint>

#include "base/cp1251.h"
#include "base/utf8.h"

namespace orvix::emf {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

void AppendCodePoint(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out.push_back(char16_t(c));
  } else {
    // Above U+FFFF a surrogate pair is needed: U+1F600 leaves 0xF600, whose upper bits give 0xD83D
    // and lower ten bits 0xDE00.
    c -= 0x10000;
    out.push_back(char16_t(0xD800 + (c >> 10)));
    out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
  }
}

}  // namespace

std::u16string Utf16FromCp1251(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  // Every Windows-1251 character lies in the basic plane.
  for (char ch : text) out.push_back(char16_t(Cp1251CodePoint(static_cast<unsigned char>(ch))));
  return out;
}

std::u16string Utf16FromUtf8(std::string_view text) {
  std::u16string out;
  // Enough for valid text, as four bytes at most become two units and shorter sequences one.
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t c = 0;
    // The loop relies on DecodeUtf8 moving pos forward even when it fails; otherwise a bad byte
    // would be read forever.
    if (DecodeUtf8(text, pos, c))
      AppendCodePoint(out, c);
    else
      out.push_back(kReplacement);
  }
  return out;
}

}  // namespace orvix::emf
