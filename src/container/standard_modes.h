#pragma once
// The navigation modes, and the base that gives every concrete mode its
// captions and cursor from the mode constants. The quick-info and measuring
// modes have files of their own (mode_*.h).

#include "container/drag_pan.h"
#include "container/frame_zoom.h"
#include "container/mode_handler.h"

namespace orvix {

// GetModeInfo and GetCursor from the constants of the concrete class.
template <class Base>
class TConstantMode : public Base {
public:
  using Base::Base;
  void GetModeInfo(TModeInfo& info) override;
  TCursor GetCursor(TShiftState, int, int) override;
};

// A left press zooms into a frame drawn from it (or one step at a click).
class TContainerModeZoomIn : public TConstantMode<TContainerModeNavigate> {
  ORVIX_MODE_CLASS(TContainerModeZoomIn)
  using TConstantMode::TConstantMode;
  void MouseDown(TMouseButton button, TShiftState, int, int, bool& handled) override;

private:
  TFrameZoom FZoom{Container, TFrameZoomDirection::fzIn};
};

// A left press shrinks the view into a frame drawn from it (or one step out).
class TContainerModeZoomOut : public TConstantMode<TContainerModeNavigate> {
  ORVIX_MODE_CLASS(TContainerModeZoomOut)
  using TConstantMode::TConstantMode;
  void MouseDown(TMouseButton button, TShiftState, int, int, bool& handled) override;

private:
  TFrameZoom FZoom{Container, TFrameZoomDirection::fzOut};
};

// The left button drags the picture.
class TContainerModePan : public TConstantMode<TContainerModeNavigate> {
  ORVIX_MODE_CLASS(TContainerModePan)
  using TConstantMode::TConstantMode;
  void MouseDown(TMouseButton button, TShiftState, int, int, bool& handled) override;

private:
  TDragPan FDrag{Container};
};

}  // namespace orvix
