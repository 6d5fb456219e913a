#pragma once
// What the two forms of `orvix render` share on their command lines.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/flat_types.h"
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

// Reads "WxH" (or "WXH") with each side 1..maxSide into `size`; false,
// `size` left as it is, for anything else.
bool TakePixelSize(const std::string& text, int maxSide, TPixelSize& size);

// Reads "LEFT,TOP,RIGHT,BOTTOM" (four finite numbers, the edges in either
// order) into `rect`, normalised: Left < Right, Bottom < Top. False, `rect`
// left as it is, for anything else and for a rectangle without width or height.
bool TakeViewRect(const std::string& text, TFlatRect& rect);

// One option of a render form besides -o.
struct TRenderOption {
  std::string_view Name;
  // Takes the option's value and says whether it is good; none for a flag
  // without value.
  std::function<bool(const std::string& value)> Take;
  // The message for a refused value, "%s" standing for the value; needed
  // only when Take can refuse.
  const char* BadValue = nullptr;
};

// The files a render command line names: one input, and the output of -o
// (--force: even when it is read-only).
struct TRenderFiles {
  std::string Input;
  std::string Output;
  bool Force = false;
};

// Reads a render command line of `options`, -o and one input. On a bad
// command line says why and returns the exit status; nothing when both
// files are named.
std::optional<int> ParseRenderArgs(const std::vector<std::string>& argv, std::span<const TRenderOption> options,
                                   TRenderFiles& files);

}  // namespace orvix::tool
