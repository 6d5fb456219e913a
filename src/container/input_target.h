#pragma once
// The container's own input calls, which the input router makes from Qt's
// events (X, Y in client pixels). The container implements it; the router
// depends on this alone.

#include <QChar>
#include <Qt>

#include "container/input_state.h"

class QEvent;

namespace orvix {

class TInputTarget {
public:
  // What the event says about the pointer, the buttons and the keys.
  virtual void NoteInput(const QEvent* event) = 0;
  // The buttons held on the control, as the last event gave them.
  virtual Qt::MouseButtons HeldButtons() const = 0;
  virtual void ProcessMouseMove(TShiftState shift, int x, int y) = 0;
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y) = 0;
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y) = 0;
  // Key 0 afterwards means the key was consumed.
  virtual void KeyDown(int& key, TShiftState shift) = 0;
  virtual void KeyUp(int& key, TShiftState shift) = 0;
  virtual void KeyPress(QChar& key) = 0;
  virtual void MouseEnter() = 0;
  virtual void MouseLeave() = 0;
  virtual void PreviousView() = 0;
  virtual void NextView() = 0;

protected:
  ~TInputTarget() = default;
};

}  // namespace orvix
