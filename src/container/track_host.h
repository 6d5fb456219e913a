#pragma once
// What a tracking uses of the control it runs on: the widget, the pointer,
// the active mode and the tracking hooks. The container implements it; the
// tracker depends on this alone.

#include <Qt>

#include "container/input_state.h"
#include "container/track_commands.h"
#include "geometry/flat_types.h"

class QAbstractScrollArea;
class QEvent;

namespace orvix {

class TContainerModeHandler;
class TViewSource;

class TTrackHost {
public:
  // The widget: focus, the mouse grab, its scroll bars, the menu's parent.
  virtual QAbstractScrollArea& TrackControl() = 0;
  virtual const TViewSource& TrackView() const = 0;
  // Where the pointer is and where the last press was, in client pixels.
  virtual TPoint MouseClientPos() const = 0;
  virtual TPoint PressPoint() const = 0;
  virtual Qt::MouseButtons HeldButtons() const = 0;
  virtual TShiftState LiveShiftState() const = 0;
  virtual void NoteInput(const QEvent* event) = 0;
  virtual void UpdateCursor() = 0;
  virtual bool FinishRendering() = 0;
  virtual bool ContentComplete() const = 0;
  virtual TContainerModeHandler* ActiveMode() const = 0;

  // The hooks of a tracking (see the container).
  virtual void AddTrackPoint(TFlatPoint& p, bool& proceed) = 0;
  virtual TFlatPoint SnapPoint(const TFlatPoint& flatPos) = 0;
  virtual bool ObjectSnapping() const = 0;
  virtual void SetObjectSnapping(bool on) = 0;
  virtual void TrackCommand(TFlatPoint& flatPos, int param) = 0;
  virtual bool OffersTrackCommand(TTrackCommand command) const = 0;
  virtual void DoTracking(const TFlatPoint& previousPos, TFlatPoint& currentPos) = 0;
  virtual void DoTracked(TFlatPoint& flatPos, bool& proceed) = 0;
  virtual void DoTrackedObject(const TFlatPoint& pos) = 0;

protected:
  ~TTrackHost() = default;
};

}  // namespace orvix
