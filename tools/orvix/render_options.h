#pragma once
// What the two forms of `orvix render` share on their command lines.

#include <cstdio>
#include <optional>
#include <string>

namespace orvix::tool {

// Writes "orvix render: " and the formatted message to standard error and
// returns `status`, the command's exit status.
template <class... A>
int RenderFail(int status, const char* format, A... args) {
  std::fputs("orvix render: ", stderr);
  std::fprintf(stderr, format, args...);
  std::fputc('\n', stderr);
  return status;
}

// Width and height in pixels.
struct TPixelSize {
  int Width = 0;
  int Height = 0;
};

// "WxH" (or "WXH") with each side 1..maxSide; nothing for anything else.
std::optional<TPixelSize> ParsePixelSize(const std::string& text, int maxSide);

}  // namespace orvix::tool
