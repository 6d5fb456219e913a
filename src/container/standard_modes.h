#pragma once
// The six interaction modes the viewer registers. For now each answers its
// captions and cursor from the mode constants; input routing, tracking and
// the behaviour of each mode are added on top of these classes.

#include "container/mode_handler.h"

namespace orvix {

// GetModeInfo and GetCursor from the constants of the concrete class.
template <class Base>
class TConstantMode : public Base {
public:
  using Base::Base;
  void GetModeInfo(TModeInfo& Info) override;
  TCursor GetCursor(TShiftState, int, int) override;
};

class TContainerModeQuickInfo : public TConstantMode<TContainerModeHandler> {
  ORVIX_MODE_CLASS(TContainerModeQuickInfo)
  using TConstantMode::TConstantMode;
};

class TContainerModeZoomIn : public TConstantMode<TContainerModeNavigate> {
  ORVIX_MODE_CLASS(TContainerModeZoomIn)
  using TConstantMode::TConstantMode;
};

class TContainerModeZoomOut : public TConstantMode<TContainerModeNavigate> {
  ORVIX_MODE_CLASS(TContainerModeZoomOut)
  using TConstantMode::TConstantMode;
};

class TContainerModePan : public TConstantMode<TContainerModeNavigate> {
  ORVIX_MODE_CLASS(TContainerModePan)
  using TConstantMode::TConstantMode;
};

class TContainerModeMeasureDistance : public TConstantMode<TContainerModeHandler> {
  ORVIX_MODE_CLASS(TContainerModeMeasureDistance)
  using TConstantMode::TConstantMode;
};

class TContainerModeMeasureSquare : public TConstantMode<TContainerModeHandler> {
  ORVIX_MODE_CLASS(TContainerModeMeasureSquare)
  using TConstantMode::TConstantMode;
};

}  // namespace orvix
