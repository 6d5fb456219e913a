#pragma once
// TFrameZoom: the zoom modes' gesture for a left press. A frame with the
// client's proportions becomes the new view (zoom in) or receives the
// current one (zoom out); a click, Esc or a failed frame zooms one step at
// the pointer. At the scale limit a press does nothing at all.

namespace orvix {

class TCustomContainer;

enum class TFrameZoomDirection : bool { fzIn, fzOut };

class TFrameZoom {
public:
  TFrameZoom(TCustomContainer& container, TFrameZoomDirection direction)
      : FContainer(container), FDirection(direction) {}

  void Run();

private:
  TCustomContainer& FContainer;
  TFrameZoomDirection FDirection;
};

}  // namespace orvix
