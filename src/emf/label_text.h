#pragma once
// Label texts into UTF-16, the encoding of EXTTEXTOUTW records.

#include <string>
#include <string_view>

namespace orvix::emf {

// Windows-1251 bytes, the packed map's encoding (0x98, unassigned, becomes U+0098
// as in the document library's conversion).
std::u16string Utf16FromCp1251(std::string_view text);
// UTF-8; malformed or overlong sequences and surrogates become U+FFFD.
std::u16string Utf16FromUtf8(std::string_view text);

}  // namespace orvix::emf
