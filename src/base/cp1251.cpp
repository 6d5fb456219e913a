/*
 * Converts text between Windows-1251 and UTF-8 one character at a time, with Unicode code points
 * in between. ASCII and the run from 0xC0 up are computed, and only 0x80..0xBF needs the table,
 * which Cp1251CodePoint indexes and ByteOf searches backwards. The loops over UTF-8 rely on
 * DecodeUtf8 to advance `pos`, after a malformed sequence too, or they would not end.
 */
#include "base/cp1251.h"

#include <array>
#include <cstdint>

#include "base/utf8.h"

namespace orvix {
namespace {

// Code points of the bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F in order.
constexpr std::array<char16_t, 64> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};



// -1 when the code point has no byte in the code page.
int ByteOf(char32_t cp) {
  if (cp < 0x80) return int(cp);
  // U+0416 is 6 past U+0410 and gives 0xC6.
  if (cp >= 0x0410 && cp <= 0x044F) return int(0xC0 + (cp - 0x0410));
  // U+20AC stands at index 8 and gives 0x88.
  for (size_t i = 0; i < kHighHalf.size(); ++i)
    if (kHighHalf[i] == cp) return int(0x80 + i);
  return -1;
}

}  // namespace

char32_t Cp1251CodePoint(unsigned char byte) {
  if (byte < 0x80) return byte;
  if (byte >= 0xC0) return 0x0410 + (byte - 0xC0);
  return kHighHalf[byte - 0x80];
}

bool InCp1251(char32_t cp) { return ByteOf(cp) >= 0; }

std::string Cp1251ToUtf8(std::string_view cp1251) {
  std::string out;
  // Cyrillic letters take two bytes in UTF-8; a few signs such as U+20AC take three, and then the
  // string may still grow.
  out.reserve(cp1251.size() * 2);
  for (char c : cp1251) AppendUtf8(out, Cp1251CodePoint(static_cast<unsigned char>(c)));
  return out;
}

std::string Utf8ToCp1251(std::string_view utf8, char replacement) {
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t cp = 0;
    const int byte = DecodeUtf8(utf8, pos, cp) ? ByteOf(cp) : -1;
    // Each decoded character or malformed sequence adds exactly one byte.
    out += byte < 0 ? replacement : char(byte);
  }
  return out;
}

std::string CharactersOutsideCp1251(std::string_view utf8) {
  std::u32string seen;
  std::string out;
  size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t cp = 0;
    // U+FFFD has no byte in the code page, so the check below is skipped for it; repeated
    // malformed sequences are still listed once.
    if (!DecodeUtf8(utf8, pos, cp)) cp = 0xFFFD;
    else if (ByteOf(cp) >= 0) continue;
    if (seen.find(cp) != std::u32string::npos) continue;
    seen += cp;
    AppendUtf8(out, cp);
  }
  return out;
}

}  // namespace orvix
