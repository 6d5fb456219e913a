#include "tools/orvix/json_text.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "tools/orvix/pack_texts.h"

namespace orvix::tool {
namespace {

// "строка L, знак C" of a byte offset (1-based, as editors count).
std::string Position(const std::string& text, size_t offset) {
  // Keeps the iterator below within the text whatever offset is reported.
  offset = std::min(offset, text.size());
  const size_t line = size_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(offset), '\n')) + 1;
  const size_t lineStart = text.rfind('\n', offset == 0 ? 0 : offset - 1);
  const size_t column = lineStart == std::string::npos || offset == 0 ? offset : offset - lineStart - 1;
  return std::string(pack_texts::kLineWord) + " " + std::to_string(line) + ", " + pack_texts::kColumnWord + " " +
         std::to_string(column == 0 ? 1 : column);
}

// The offset of the `index`-th object key (0-based) of a parsed document: a
// string followed by a colon.
size_t KeyOffset(const std::string& text, size_t index) {
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '"') continue;
    const size_t start = at;
    for (++at; at < text.size() && text[at] != '"'; ++at)
      if (text[at] == '\\') ++at;
    const size_t after = text.find_first_not_of(" \t\r\n", at + 1);
    if (after != std::string::npos && text[after] == ':' && index-- == 0) return start;
  }
  return text.size();
}

// Notes the first key an object repeats: the parser would keep the last
// value silently, and a repeated "password" would drop the password. A pass
// of its own over the text, since the parser's callback form takes time
// quadratic in the length of an array of objects.
class TDuplicateKeys : public nlohmann::json_sax<nlohmann::json> {
public:
  struct TFound {
    std::string Key;
    size_t Index = 0;  // among all keys of the text, in order
  };
  std::optional<TFound> Found;

  bool start_object(std::size_t) override {
    FOpen.emplace_back();
    return true;
  }
  bool end_object() override {
    FOpen.pop_back();
    return true;
  }
  bool key(string_t& name) override {
    if (!FOpen.back().insert(name).second) Found = {name, FKeys};
    ++FKeys;
    return !Found;  // the first one is enough
  }
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
  std::vector<std::set<std::string>> FOpen;
  size_t FKeys = 0;
};

}  // namespace

nlohmann::json ParseJsonText(const std::string& text, std::string& problem) {
  try {
    nlohmann::json parsed = nlohmann::json::parse(text);
    TDuplicateKeys duplicates;
    nlohmann::json::sax_parse(text, &duplicates);
    if (!duplicates.Found) return parsed;
    problem = std::string(pack_texts::kDuplicateKey) + " \"" + duplicates.Found->Key + "\" (" +
              Position(text, KeyOffset(text, duplicates.Found->Index) + 1) + ")";
  } catch (const nlohmann::json::out_of_range&) {
    problem = std::string(pack_texts::kNumberOutOfRange);
  } catch (const nlohmann::json::parse_error& e) {
    const bool overflow = std::string(e.what()).find("number overflow") != std::string::npos;
    problem = std::string(overflow ? pack_texts::kNumberOutOfRange : pack_texts::kNotJson) + " (" +
              Position(text, e.byte == 0 ? 0 : e.byte - 1) + ")";
  }
  return nlohmann::json(nlohmann::json::value_t::discarded);
}

}  // namespace orvix::tool
