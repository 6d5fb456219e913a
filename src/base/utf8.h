#pragma once
// UTF-8, the encoding of the tool's manifests and of texts on their way to
// the user interface, decoded and encoded one code point at a time.

#include <cstddef>
#include <string>
#include <string_view>

namespace orvix {

// Decodes the sequence at `pos` into `cp` and moves `pos` past it. A short,
// overlong or surrogate sequence, or one beyond U+10FFFF, gives false; `pos`
// then moves to the first byte that does not belong to it (at least one on),
// so that each malformed sequence is reported once.
bool DecodeUtf8(std::string_view text, std::size_t& pos, char32_t& cp);

// Appends the code point's UTF-8 bytes.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace orvix
