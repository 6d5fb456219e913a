#pragma once
// Texts that may quote a map (object texts, names, paths) made harmless for a
// terminal: a map must not be able to send it escape sequences.

#include <string>
#include <string_view>

namespace orvix::tool {

// `text` with every control character but line feed and tab written out as
// \xNN (C0 and DEL) or \u00NN (C1), and every byte that is no part of valid
// UTF-8 as \xNN.
std::string ForTerminal(std::string_view text);

}  // namespace orvix::tool
