#pragma once
// TTracker: entering a figure with the mouse. A modal loop that returns when
// the figure is complete and raises EEscapeAbort when the user cancels; the
// points stay in State() until the next tracking. The container owns one
// and forwards its tracking operations to it; the modes that enter figures
// (frame zoom, measuring) run it through the container.

#include <cstdint>
#include <memory>
#include <vector>

#include "container/input_state.h"
#include "container/scroll_bar_press.h"
#include "container/track_host.h"
#include "container/track_commands.h"
#include "container/track_state.h"
#include "geometry/flat_types.h"

class QEvent;
class QImage;
class QMenu;
class QMouseEvent;
class QObject;

namespace orvix {

class TLocalHeap;
class TNestedLoop;
struct TShapeRecord;

class TTracker {
public:
  explicit TTracker(TTrackHost& container);
  ~TTracker();
  TTracker(const TTracker&) = delete;
  TTracker& operator=(const TTracker&) = delete;

  // Runs a tracking of Kind. Called from a mode's left-button MouseDown,
  // the press still held becomes the first point; while it runs the active
  // mode's Tracking sees every move of the band and its Tracked every point
  // before it is added. A failure inside the loop ends it and is rethrown.
  void Run(TTrackKind kind, int param = 0);
  // A frame with the proportion Width : Height; EPointTracked for a frame
  // without extent.
  TFlatRect Frame(int width, int height, int param = 0);
  // A one-part polyline (at least 2 points) or polygon (at least 3, ring not
  // closed) of ShapeType allocated in Heap, bounds computed; ESilentAbort
  // for too few points.
  TShapeRecord* Polyline(TLocalHeap& heap, uint8_t shapeType, int param = 0);
  TShapeRecord* Polygon(TLocalHeap& heap, uint8_t shapeType, int param = 0);
  // Moves the rubber band from Previous to New: the active mode, snapping,
  // OnTracking, fixed-rectangle alignment and Ctrl's 15-degree steps may
  // change New, which becomes State().Current; repaints at once. False when
  // the band may not move yet (a filled figure over a picture still being
  // drawn).
  bool MovePoint(const TFlatPoint& previous, TFlatPoint& newPoint);
  // The container's AddTrackPoint: adds P unless the mode or OnTracked
  // refuse it; Continue tells whether the figure takes more points.
  void AddPoint(TFlatPoint& p, bool& proceed);
  // Adds P as the next point of the running tracking as a click there would.
  void AddPointAt(TFlatPoint p);

  // The container's input while a tracking runs, in client pixels.
  void MouseMove(int x, int y);
  void LeftPress(int x, int y, bool doubleClick);
  void LeftRelease(int x, int y);

  TTrackState& State() { return *FState; }
  const TTrackState& State() const { return *FState; }
  bool Active() const { return FActive; }
  // Whether Draw has anything to draw.
  bool HasDrawing() const { return FActive || !ExtraTracks.empty(); }
  // The extra figures, last to first, then the running one.
  void Draw(QImage& overlay, double viewScale) const;
  // The tracking menu, created on first use.
  QMenu* Menu();

  // Pending command of the tracking menu or keys.
  TTrackCommand TrackCommandCode = TTrackCommand::tcNone;
  // Client width and height whose proportion a frame keeps.
  TPoint FrameAspect{0, 0};
  bool AlignFixedRect = false;
  bool SnapTracking = true;
  TMultipointTracker MultipointTracker = TMultipointTracker::mtSquare1;
  TTrackStopMode TrackStopMode = TTrackStopMode::tsRightClick;
  // Further figures painted before the current one, last to first.
  std::vector<std::unique_ptr<TTrackState>> ExtraTracks;
  // Set by every press, cleared when a tracking ends: whether the press
  // still held may become a tracking's first point.
  bool PressConsumed = false;

private:
  void RunLoop();
  bool LoopFilter(QObject* watched, QEvent* event);
  void KeyDown(int key);
  void RightButtonUp(TShiftState shift);
  bool OperateScrollBar(const QMouseEvent& press);
  void Resume();
  void ExecuteCommand();
  void ShowMenu();
  void Finish();
  void Stop();
  // The pointer's point (a frame's aspect-kept corner) added to the tracking.
  void AddPressedPoint(int x, int y);
  TFlatPoint MouseFlatPos() const;
  TFlatPoint SnapInverting(const TFlatPoint& p, bool invert);
  // Suspends the loop's filter while a window of a command or the menu runs.
  void Suspend(bool suspended);

  TTrackHost& FContainer;
  std::unique_ptr<TTrackState> FState;
  bool FActive = false;
  TNestedLoop* FLoop = nullptr;
  int FParam = 0;
  // The mouse position when the tracking menu opened or a key command came.
  TPoint FRemembered{0, 0};
  QMenu* FMenu = nullptr;
  // A scroll bar held down during a tracking.
  TScrollBarPress FBarPress;
};

}  // namespace orvix
