#pragma once
// Parsing the JSON files of `orvix pack` with a Russian account of what is
// wrong and where.

#include <nlohmann/json.hpp>

#include <string>

namespace orvix::tool {

// The parsed document, or a discarded value with `problem` saying why
// (a syntax error or a number beyond the range of a double) and where.
nlohmann::json ParseJsonText(const std::string& text, std::string& problem);

}  // namespace orvix::tool
