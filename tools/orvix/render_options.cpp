/*
 * Turns the words of a command line into sizes, rectangles and file names. ParseRenderArgs walks
 * the arguments once and hands each value to the Take function of its option. It fills the files
 * as it goes, so they are complete only when it returns nothing.
 */
#include "tools/orvix/render_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "tools/orvix/render_texts.h"

namespace orvix::tool {
namespace {

namespace texts = render_texts;

std::optional<int> ParseSide(const std::string& s, int maxSide) {
  // At most five digits and nothing else, so stoi meets no sign, space or overflow; 99999 still
  // fits and is left to the range check.
  if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const int v = std::stoi(s);
  if (v < 1 || v > maxSide) return std::nullopt;
  return v;
}

std::optional<TPixelSize> ParsePixelSize(const std::string& text, int maxSide) {
  // Splits at the first x; in "800x600x2" the height becomes "600x2" and is refused.
  const auto x = text.find_first_of("xX");
  if (x == std::string::npos) return std::nullopt;
  const auto w = ParseSide(text.substr(0, x), maxSide);
  const auto h = ParseSide(text.substr(x + 1), maxSide);
  if (!w || !h) return std::nullopt;
  return TPixelSize{*w, *h};
}

}  // namespace

bool TakePixelSize(const std::string& text, int maxSide, TPixelSize& size) {
  const std::optional<TPixelSize> parsed = ParsePixelSize(text, maxSide);
  if (parsed) size = *parsed;
  return parsed.has_value();
}

bool TakeViewRect(const std::string& text, TFlatRect& rect) {
  double v[4];
  const char* at = text.data();
  const char* const end = text.data() + text.size();
  for (int i = 0; i < 4; ++i) {
    if (i > 0 && (at == end || *at++ != ',')) return false;
    const auto [next, error] = std::from_chars(at, end, v[i]);
    // from_chars also accepts "inf" and "nan", which are no edges of a rectangle.
    if (error != std::errc() || !std::isfinite(v[i])) return false;
    at = next;
  }
  if (at != end || v[0] == v[2] || v[1] == v[3]) return false;
  // In the order left, top, right, bottom: "10,0,4,20" becomes 4, 20, 10, 0.
  rect = {std::min(v[0], v[2]), std::max(v[1], v[3]), std::max(v[0], v[2]), std::min(v[1], v[3])};
  return true;
}

std::optional<int> ParseRenderArgs(const std::vector<std::string>& argv, std::span<const TRenderOption> options,
                                   TRenderFiles& files) {
  const auto takeOutput = [&files](const std::string& value) {
    files.Output = value;
    return true;
  };
  const TRenderOption output{"-o", takeOutput};
  for (std::size_t i = 0; i < argv.size(); ++i) {
    const std::string& a = argv[i];
    if (a == "--force") {
      files.Force = true;
      continue;
    }
    const auto named = std::find_if(options.begin(), options.end(), [&a](const TRenderOption& o) { return o.Name == a; });
    const TRenderOption* option = a == output.Name ? &output : named != options.end() ? &*named : nullptr;
    // Only stepped over here: the form looks for its flags in argv itself.
    if (option && !option->Take) continue;  // a flag
    if (option) {
      if (i + 1 >= argv.size()) return RenderFail(2, texts::kMissingValue, a.c_str());
      // Taken whatever it starts with, so that a view such as "-5,0,5,10" is not mistaken for an
      // option.
      const std::string& value = argv[++i];
      if (!option->Take(value)) return RenderFail(2, option->BadValue, value.c_str());
    } else if (a.size() > 1 && a[0] == '-') {
      return RenderFail(2, texts::kUnknownOption, a.c_str());
    } else if (files.Input.empty()) {
      // A lone "-" arrives here too, as a file name.
      files.Input = a;
    } else {
      return RenderFail(2, texts::kUnknownOption, a.c_str());
    }
  }
  if (files.Input.empty() || files.Output.empty()) return RenderFail(2, "%s", texts::kUsage);
  return std::nullopt;
}

}  // namespace orvix::tool
