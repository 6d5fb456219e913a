#pragma once
// Object information: a left click asks the container for a text about the
// clicked point and paints it in a hint bubble at the click, in the hint
// manager's style, until the hint hide pause ends, the next click or a
// change of the view.

#include <QString>

#include "container/standard_modes.h"

class QTimer;

namespace orvix {

class TContainerModeQuickInfo : public TConstantMode<TContainerModeHandler> {
  ORVIX_MODE_CLASS(TContainerModeQuickInfo)
  using TConstantMode::TConstantMode;
  ~TContainerModeQuickInfo() override;

  void MouseDown(TMouseButton button, TShiftState shift, int x, int y, bool& handled) override;
  // The bubble stays out of the picture while another mode is active, and
  // comes back if this one returns before the hide pause has ended.
  void Deactivate() override;
  // Nothing else repaints the picture when the mode returns: the bubble
  // still due is painted at once.
  void Activate() override;
  // The bubble's anchor is a client position: a changed view drops it.
  void ScaleChanged() override;
  void BeforePaint() override;

  // Created by the first click that yields a text; owned by the container.
  QTimer* HideTimer = nullptr;
  TFlatPoint InfoFlatPos{0, 0};
  // Client position of the last click that yielded a text.
  TPoint InfoPos{0, 0};
  // What the bubble shows; empty: no bubble.
  QString InfoText;

private:
  void HideTimerFired();
};

}  // namespace orvix
