#pragma once
// TDragPan: the picture follows the pointer while a button is held, then the
// view moves by the dragged distance. The pan mode owns one for the left
// button; the container uses one for the right and middle buttons.

#include "container/input_state.h"

namespace orvix {

class TCustomContainer;

class TDragPan {
public:
  explicit TDragPan(TCustomContainer& container) : FContainer(container) {}

  // A modal loop that discards all other input until Button is released.
  // The left button needs Force or a held button.
  void Run(bool force, TMouseButton button);

private:
  TCustomContainer& FContainer;
};

}  // namespace orvix
