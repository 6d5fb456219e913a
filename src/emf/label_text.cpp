#include "emf/label_text.h"

#include <cstdint>

#include "document/cp1251.h"

namespace orvix::emf {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

void AppendCodePoint(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out.push_back(char16_t(c));
  } else {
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
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = std::uint8_t(text[i]);
    int length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
      length = 1, c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, c = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, c = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, c = lead & 0x07, minimum = 0x10000;
    }
    if (length == 0) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    int taken = 1;
    while (taken < length && i + taken < text.size() && (std::uint8_t(text[i + taken]) & 0xC0) == 0x80) {
      c = c << 6 | (std::uint8_t(text[i + taken]) & 0x3F);
      ++taken;
    }
    // A short, overlong or out-of-range sequence is replaced once and
    // decoding resumes at the first byte that did not belong to it.
    if (taken < length || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
      out.push_back(kReplacement);
    else
      AppendCodePoint(out, c);
    i += std::size_t(taken);
  }
  return out;
}

}  // namespace orvix::emf
