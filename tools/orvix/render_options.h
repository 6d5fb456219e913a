#pragma once
// What the two forms of `orvix render` share on their command lines.

#include <optional>
#include <string>

#include "tools/orvix/command_fail.h"

namespace orvix::tool {

template <class... A>
int RenderFail(int status, const char* format, A... args) {
  return CommandFail("render", status, format, args...);
}

// Width and height in pixels.
struct TPixelSize {
  int Width = 0;
  int Height = 0;
};

// "WxH" (or "WXH") with each side 1..maxSide; nothing for anything else.
std::optional<TPixelSize> ParsePixelSize(const std::string& text, int maxSide);

}  // namespace orvix::tool
