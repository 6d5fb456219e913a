#pragma once
// Modifier keys and mouse buttons as the container and its modes see them.

#include <cstdint>

#include <Qt>

#include "geometry/flat_types.h"

class QEvent;
class QWidget;

namespace orvix {

// Set of held keys and buttons (bit flags).
enum TShiftFlag : uint8_t {
  ssShift = 1,
  ssAlt = 2,
  ssCtrl = 4,
  ssLeft = 8,
  ssRight = 16,
  ssMiddle = 32,
  ssDouble = 64,
};
using TShiftState = uint8_t;

// The button of a press or release.
enum class TMouseButton : uint8_t { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

// Key and button state from Qt's flags.
TShiftState ShiftStateFrom(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

// What the last input events said about the keys, the buttons and the
// pointer (in the client pixels of Client).
class TPointerState {
public:
  void Note(const QEvent* event, const QWidget& client);
  Qt::MouseButtons Buttons() const { return FButtons; }
  TPoint Pos() const { return FPos; }
  TShiftState Shift() const { return ShiftStateFrom(FModifiers, FButtons); }

private:
  Qt::MouseButtons FButtons;
  Qt::KeyboardModifiers FModifiers;
  TPoint FPos{0, 0};
};

}  // namespace orvix
