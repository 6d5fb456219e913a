#pragma once
// The best form Windows-1251 allows for a UTF-8 text. Characters of the code
// page stay as they are; Latin letters lose their diacritics (ä → a, ø → o,
// ß → ss, ł → l); Cyrillic letters the code page lacks lose theirs or become
// the nearest Russian letter; other scripts are transliterated to Latin
// (Greek Αθήνα → Athena). Only what has no form at all becomes "?".

#include <string>
#include <string_view>

namespace orvix {

// Windows-1251 bytes. A text with an exact Windows-1251 form gives exactly
// that form; a text with letters never gives an empty or blank result.
std::string SimplifiedCp1251(std::string_view utf8);

}  // namespace orvix
