#pragma once
// The arithmetic of the container's two scroll bars: thumb pages and
// positions on a 0..16000 track over the union of the full extent and the
// view, the values a bar was last given, and where a scroll request leads.
// No widgets: the container applies the results to its QScrollBars.

#include <cstdint>
#include <optional>

#include "geometry/flat_types.h"

namespace orvix {

// Which of its own scroll bars the control shows.
enum class TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };
// bsSingle: a sunken frame around the client area.
enum class TBorderStyle : uint8_t { bsNone, bsSingle };

// What a scroll bar asks for, as the window's scroll messages number it.
enum class TScrollCode : uint8_t {
  scLineUp,
  scLineDown,
  scPageUp,
  scPageDown,
  scThumbPosition,  // the thumb was released
  scThumbTrack,     // the thumb is being dragged: a preview only
  scTop,
  scBottom,
};

// What one scroll bar was last given: Windows-style maximum, page and
// position on the 0..16000 range.
struct TScrollBarState {
  int Max = 0;
  int Page = 0;
  int Position = 0;
};

class TScrollBarModel {
public:
  static constexpr int kRange = 16000;

  // Page and position of each bar ([0] horizontal, [1] vertical) for View
  // over the union with Extent; an empty extent gives page 0 (full thumb).
  struct TLayout {
    int Page[2] = {0, 0};
    int Position[2] = {0, 0};
  };
  static TLayout Layout(const TFlatRect& extent, const TFlatRect& view);

  // Stores what a bar is given; a disabled control gives an empty bar.
  const TScrollBarState& Apply(bool horizontal, bool enabled, int page, int position);
  const TScrollBarState& State(bool horizontal) const { return FState[Index(horizontal)]; }

  // The thumb position a request leads to; none for unknown codes.
  std::optional<int> Target(TScrollCode code, bool horizontal, int position) const;
  // The view moved to thumb position E over the union U; same size as V.
  static TFlatRect ScrolledView(const TFlatRect& v, const TFlatRect& u, bool horizontal, int e);
  // Pixel offset of the preview of thumb position E on a client of the
  // given size (width for the horizontal bar, height for the vertical).
  static TPoint PreviewOffset(const TFlatRect& v, const TFlatRect& u, bool horizontal, int e,
                              int clientSize);

private:
  static int Index(bool horizontal) { return horizontal ? 0 : 1; }

  TScrollBarState FState[2];
  // Page and position that requests work from, per bar.
  int FPage[2] = {0, 0};
  int FPosition[2] = {0, 0};
};

}  // namespace orvix
