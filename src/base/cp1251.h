#pragma once
// Conversion between the Windows-1251 bytes of packed map texts and UTF-8.

#include <string>
#include <string_view>

namespace orvix {

// Every byte has a code point (0x98, unassigned in the code page, maps to
// U+0098 as in the WHATWG table), so this direction never loses anything.
std::string Cp1251ToUtf8(std::string_view cp1251);

// The Unicode code point of one Windows-1251 byte (0x98, unassigned, maps to U+0098).
char32_t Cp1251CodePoint(unsigned char byte);

// Whether the code point has a Windows-1251 byte.
bool InCp1251(char32_t cp);

// Characters without a Windows-1251 byte and malformed UTF-8 sequences become
// `replacement`. Utf8ToCp1251(Cp1251ToUtf8(s)) == s for every s.
std::string Utf8ToCp1251(std::string_view utf8, char replacement = '?');

// The characters of `utf8` that Windows-1251 lacks, each once, in order of
// appearance (UTF-8); a malformed sequence counts as U+FFFD. Empty when the
// text converts without loss.
std::string CharactersOutsideCp1251(std::string_view utf8);

}  // namespace orvix
