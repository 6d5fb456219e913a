#include "tools/orvix/render_options.h"

namespace orvix::tool {
namespace {

std::optional<int> ParseSide(const std::string& s, int maxSide) {
  if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const int v = std::stoi(s);
  if (v < 1 || v > maxSide) return std::nullopt;
  return v;
}

}  // namespace

std::optional<TPixelSize> ParsePixelSize(const std::string& text, int maxSide) {
  const auto x = text.find_first_of("xX");
  if (x == std::string::npos) return std::nullopt;
  const auto w = ParseSide(text.substr(0, x), maxSide);
  const auto h = ParseSide(text.substr(x + 1), maxSide);
  if (!w || !h) return std::nullopt;
  return TPixelSize{*w, *h};
}

}  // namespace orvix::tool
