#pragma once
// TCustomContainer: the generic map view control. It shows a plane of flat
// coordinates scaled and shifted into its client area, draws its content
// off-screen in time slices, zooms with a view history and routes input to
// interchangeable interaction modes.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <QAbstractScrollArea>
#include <QCursor>
#include <QImage>

#include "container/container_events.h"
#include "container/container_view.h"
#include "container/deadline.h"
#include "container/input_state.h"
#include "container/mode_handler.h"
#include "container/mode_registry.h"
#include "container/scroll_bar_model.h"
#include "container/scroll_bar_press.h"
#include "container/system_axes.h"
#include "container/track_commands.h"
#include "container/track_state.h"
#include "container/view_history.h"
#include "container/viewport.h"
#include "container/zoom_animation.h"
#include "geometry/flat_types.h"
#include "ui/cursor_catalogue.h"

class QMenu;
class QMouseEvent;
class QScrollBar;

namespace orvix {

class TContainerTransformator;
class TInputRouter;
class TNestedLoop;
struct TShapeRecord;

// Which of its own scroll bars the control shows.
enum class TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };
// bsSingle: a sunken frame around the client area.
enum class TBorderStyle : uint8_t { bsNone, bsSingle };

// The map view control; see the top of this file.
class TCustomContainer : public QAbstractScrollArea, public TAxesSource, public TContainerEvents {
  Q_OBJECT
public:
  // Thumb range of both scroll bars.
  static constexpr int ScrollRange = TScrollBarModel::Range;
  // Most entries the view history keeps.
  static constexpr int HistoryLimit = TViewHistory::Limit;
  // Content bitmaps grow in steps of this many pixels.
  static constexpr int BufferStep = 64;

  explicit TCustomContainer(QWidget* Parent = nullptr);
  ~TCustomContainer() override;

  // View state and conversions.
  const TFlatPoint& ViewOrigin() const { return FViewOrigin; }
  double ViewScale() const { return FViewScale; }
  // Validates Scale; keeps the origin, so the picture scales about the
  // top-left corner.
  void SetViewScale(double Scale);
  // Multiplier for the sizes of drawn symbols; 1 on screen.
  double SizeFactor() const { return 1.0; }
  TSystemAxes GetSystemAxes() const override { return FSystemAxes; }
  void SetSystemAxes(TSystemAxes Axes);
  double GetSystemAxesRotation() const override { return FRotation; }
  void SetSystemAxesRotation(double Radians);
  double RotationCos() const override { return FRotationCos; }
  double RotationSin() const override { return FRotationSin; }
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Style);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Style);
  // Kept for streaming only; no operation reads them.
  double MinScale = 0;
  double MaxScale = 0;
  // Dragging a scroll bar thumb previews the scrolled picture.
  bool ScrollTracking = true;

  int ClientWidth() const;
  int ClientHeight() const;
  TRect ClientRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }
  // The current view as a value.
  TViewport Viewport() const;
  TPoint FlatToScreen(const TFlatPoint& P) const { return Viewport().FlatToScreen(P); }
  TFlatPoint ScreenToFlat(const TPoint& Pixel) const { return Viewport().ScreenToFlat(Pixel); }
  TRect FlatRectToScreen(const TFlatRect& R) const { return Viewport().FlatRectToScreen(R); }
  TFlatRect ScreenRectToFlat(const TRect& R) const { return Viewport().ScreenRectToFlat(R); }
  double ScreenToFlatLength(double Pixels) const { return Pixels / FViewScale; }
  double FlatToScreenLength(double Length) const { return Length * FViewScale; }
  double ScreenToFlatArea(double Pixels) const { return Pixels / (FViewScale * FViewScale); }
  double FlatToScreenArea(double Area) const { return Area * FViewScale * FViewScale; }
  TFlatRect GetViewRect() const { return Viewport().ViewRect(); }
  TFlatPoint GetViewCenter() const { return Viewport().ViewCenter(); }

  // Clamps to 1e-33..1e33, then lets DoValidateScale correct it.
  double ValidateScale(double Scale);
  // Description of the view for other components; owned by the container.
  const TContainerTransformator& Transformator() const { return *FTransformator; }

  // Painting.
  const TRect& DirtyRect() const { return FDirtyRect; }
  bool EraseOnRedraw() const { return FEraseOnRedraw; }
  bool ContentStarted() const { return FContentStarted; }
  bool ContentComplete() const { return FContentComplete; }
  // Background of the content.
  QColor Color() const { return FColor; }
  void SetColor(const QColor& Color);

  // Schedules a redraw of that part of the content bitmap.
  void InvalidateContent(const TRect& PixelRect, bool Erase, bool UpdateScroll);
  void InvalidateAll(bool Erase, bool UpdateScroll);
  // One step of the content pass into Canvas, clipped to PixelRect. NoRefresh
  // keeps the window as it is. Returns false when the step failed (the
  // failure has been reported).
  bool RenderStep(QPainter& Canvas, const TRect& PixelRect, bool NoRefresh, TDeadline Deadline);
  bool RenderPending(TDeadline Deadline);
  bool FinishRendering() { return RenderPending(NoDeadline); }
  // Adapts the content bitmap to the client size and the screen's pixel
  // ratio; the bitmaps hold device pixels and are painted in logical ones.
  void ResizeBuffer();
  qreal ScreenPixelRatio() const;
  virtual QImage& GetContentBitmap() { return FContent; }
  // The per-paint copy of the content for transient drawings.
  QImage& GetOverlayBitmap();
  // Shows Bitmap moved by -Offset, uncovered parts in Color. Without a
  // canvas the window shows it until the view or the content changes. A
  // Width or Height below 1 means the client's.
  void DrawShifted(const QImage& Bitmap, TPoint Offset, int Height = 0, int Width = 0,
                   QPainter* Canvas = nullptr);
  // True while the refresher may draw this container.
  bool CanRefresh() const;

  // Extent, zooming, history, scroll bars.
  virtual void GetFullExtent(TFlatRect& R);
  TFlatRect FullExtent();
  void ZoomToFullExtent(TZoomMode Mode);
  void ZoomToRect(const TFlatRect& R, TZoomMode Mode);
  void CenterOn(const TFlatPoint& P, TZoomMode Mode, double Scale);
  void ZoomToScale(TZoomMode Mode, double Scale);
  void ZoomInStep(std::optional<TPoint> Point, TZoomMode Mode, bool Fine);
  void ZoomOutStep(std::optional<TPoint> Point, TZoomMode Mode, bool Fine);
  void PanBy(TPoint* PixelOffset, TZoomMode Mode, double DX, double DY);
  void SetView(const TFlatPoint& Origin, TZoomMode Mode, double Scale);
  void PushView();
  void PreviousView();
  // Returns to the view PreviousView left; none after a new view.
  void NextView();
  const TContainerView* LastSavedView() const { return FHistory.Last(); }
  const TContainerView* NextSavedView() const { return FHistory.Next(); }
  int HistoryCount() const { return FHistory.Count(); }
  // The current view becomes the first one: nothing to go back or forward to.
  void ClearHistory() { FHistory.Clear(); }
  // Whether the scale may still grow (Factor > 1) or shrink (Factor < 1) by
  // Factor: the first test of the frame zooms.
  bool CanScaleBy(double Factor);
  // The view arithmetic of the frame zooms once the frame is known.
  void ZoomInToFrame(const TFlatRect& Frame);
  void ZoomOutToFrame(const TFlatRect& Frame);
  // The end of a picture drag by Offset pixels: shifts the bitmap, saves the
  // view, moves the origin to what was at pixel Offset and redraws only the
  // strips that came into view.
  void FinishDragPan(TPoint Offset, bool Tracking = false);
  // The zoom modes' action for a left press: a frame with the client's
  // proportions becomes the new view (zoom in) or receives the current one
  // (zoom out); a click, Esc or a failed frame zooms one step at the pointer.
  void ZoomInByFrame();
  void ZoomOutByFrame();
  // Lets the user drag the picture while Button is held; a modal loop that
  // discards all other input. The left button needs Force or a held button.
  void DragPan(bool Force, TMouseButton Button);
  bool IsDragging() const { return FDragging; }
  // One wheel notch at a screen position; returns whether it was handled.
  bool WheelStep(TShiftState Shift, TPoint ScreenPos, bool Down);
  // Moves the old picture from From to To on the window.
  void AnimateZoom(TRect From, TRect To, bool Quick, const QColor& BackColor, TRect Source,
                   const QImage& SourceImage);
  void UpdateScrollBars();
  // Position is the thumb's (scThumbPosition, scThumbTrack).
  void ScrollView(TScrollCode Code, bool Horizontal, int Position);
  const TScrollBarState& ScrollBarState(bool Horizontal) const {
    return FScrollModel.State(Horizontal);
  }

  // Modes.
  const TModeRegistry::THandlers& ModeHandlers() const { return FModes.Handlers(); }
  TContainerModeHandler* ActiveMode() const { return FModes.Active(); }
  TContainerModeHandler& RegisterMode(const TModeClass& Class, int32_t Id);
  template <class T>
  T& RegisterMode(int32_t Id = 0) {
    return static_cast<T&>(RegisterMode(ModeClassOf<T>(), Id));
  }
  // Exact class: a descendant does not match.
  TContainerModeHandler* FindMode(const TModeClass& Class, int32_t Id) const;
  template <class T>
  T* FindMode(int32_t Id = 0) const {
    return static_cast<T*>(FindMode(ModeClassOf<T>(), Id));
  }
  TContainerModeHandler* FindModeByName(std::string_view Name) const;
  bool SetModeByClassName(std::string_view Name, int Group, int Item);
  // Null Class deactivates; an unknown class is registered first.
  virtual bool SetMode(const TModeClass* Class, int32_t Id, int Group, int Item);
  bool ActivateMode(TContainerModeHandler* Handler, int Group, int Item);
  // Calls InitiateAction of every handler (idle-time action update).
  void InitiateAction();

  // Pointer.
  virtual TCursor GetModeCursor(TShiftState Shift, int X, int Y);
  void UpdateCursor();
  // Number of the cursor UpdateCursor set last.
  TCursor CurrentCursor() const { return FCursor; }
  // What a mouse move at a client point does (also synthetic ones).
  void ProcessMouseMove(TShiftState Shift, int X, int Y);
  // The client position of the pointer, as the last mouse event gave it.
  TPoint MouseClientPos() const { return FMousePos; }
  // Keys held now and the buttons held on this control.
  TShiftState LiveShiftState() const;

  // Input routing.
  // What reaches the container from Qt, in the container's own terms (X, Y
  // in client pixels): offered to the active mode and the listening ones,
  // then the control's defaults.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  // Key 0 after a mode's call means the key was consumed. A key no mode and
  // no OnKeyDown took goes to NavigationKey.
  void KeyDown(int& Key, TShiftState Shift);
  // The control's own keys: arrows pan a tenth of the window (Shift: a
  // page), + and - zoom a step about the centre, Home fits the map, Alt with
  // Left or Right goes back or forward. True when Key was one of them.
  virtual bool NavigationKey(int Key, TShiftState Shift);
  // Whether Key with Shift is one of those keys.
  static bool IsNavigationKey(int Key, TShiftState Shift);
  void KeyUp(int& Key, TShiftState Shift);
  void KeyPress(QChar& Key);
  void MouseEnter();
  void MouseLeave();
  // Client point of the last press; drag panning starts from it.
  TPoint LastPressPoint{0, 0};
  // The control's context menu; the viewer gives it none, so the right
  // button drags the picture.
  QMenu* PopupMenu = nullptr;
  bool PopupShown() const { return FPopupShown; }

  // Tracking.
  // Entering a figure with the mouse: a modal loop that returns when the
  // figure is complete and raises EEscapeAbort when the user cancels. The
  // points stay in TrackState until the next tracking. Called from a mode's
  // left-button MouseDown, the press still held becomes the first point;
  // while it runs the active mode's Tracking sees every move of the band
  // and its Tracked every point before it is added. A failure inside the
  // loop ends it and is rethrown here.
  void TrackShape(TTrackKind Kind, int Param = 0);
  // A frame with the proportion Width : Height; EPointTracked for a frame
  // without extent.
  TFlatRect TrackFrame(int Width, int Height, int Param = 0);
  // A one-part polyline (at least 2 points) or polygon (at least 3, ring not
  // closed) of ShapeType allocated in Heap, bounds computed; ESilentAbort
  // for too few points.
  TShapeRecord* TrackPolyline(TLocalHeap& Heap, uint8_t ShapeType, int Param = 0);
  TShapeRecord* TrackPolygon(TLocalHeap& Heap, uint8_t ShapeType, int Param = 0);
  // Moves the rubber band from Previous to New: the active mode, snapping,
  // OnTracking, fixed-rectangle alignment and Ctrl's 15-degree steps may
  // change New, which becomes TrackState().Current; repaints at once. False
  // when the band may not move yet (a filled figure over a picture still
  // being drawn).
  bool MoveTrackPoint(const TFlatPoint& Previous, TFlatPoint& New);
  // Adds P as the next point unless the mode or OnTracked refuse it;
  // Continue tells whether the figure takes more points.
  virtual void AddTrackPoint(TFlatPoint& P, bool& Continue);
  TTrackState& TrackState() { return *FTrackState; }
  const TTrackState& TrackState() const { return *FTrackState; }
  bool IsTracking() const { return FIsTracking; }
  // Adds P as the next point of the running tracking as a click there would
  // (a construction command's result); the tracking ends when the figure is
  // complete.
  void AddTrackPointAt(TFlatPoint P);
  int TrackPointCount() const { return FTrackState->Count(); }
  TFlatPoint GetTrackPoint(int Index) const { return FTrackState->GetPoint(Index); }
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
  // The tracking menu, created on first use.
  QMenu* TrackMenu();
  // Set by every press, cleared when a tracking ends: whether the press
  // still held may become a tracking's first point.
  bool PressConsumed = false;

  // Hooks.
  virtual void ViewChanged();
  virtual void BeforeViewChange() {}
  virtual bool CanGetQuickInfo() { return true; }
  // The text about what lies at FlatPos; the plain container has none.
  // Returns whether Text is not empty.
  virtual bool GetQuickInfo(const TFlatPoint& FlatPos, QString& Text);
  // OnGetQuickInfo may change or clear the text.
  virtual void DoGetQuickInfo(const TFlatPoint& FlatPos, QString& QuickInfo);
  // What the measuring modes report, in flat units and radians.
  virtual void DoMeasureDistance(double Length, double LastLength, double DeltaX, double DeltaY,
                                 double Azimuth, double Angle);
  virtual void DoMeasureSquare(double Square, double Perimeter, double LastLength, double DeltaX,
                               double DeltaY, double Azimuth, double Angle);
  virtual void DoScaleChange();
  virtual void DoValidateScale(double& Scale);
  virtual void DoModeChange();
  virtual void DoCursorPosChange(const TFlatPoint& FlatPos);
  virtual void DoStatusMessage(const QString& Text);
  virtual void DoBeforeContentDraw(QPainter& Canvas, const TRect& Rect);
  virtual void DoAfterContentDraw(QPainter& Canvas, const TRect& Rect);
  virtual void DoBeforePaint();
  virtual void DoAfterPaint(QPainter& Canvas);
  // Draws the not yet drawn part of Rect; true when all of it is drawn.
  virtual bool DrawContent(QPainter& Canvas, const TRect& Rect, TDeadline Deadline);
  // Called while painting, after the transient drawings.
  virtual void DrawOverlay() {}
  virtual bool IsLive() const { return true; }
  // True when drawing the content over itself would change it (it blends).
  virtual bool ContentBlends() { return false; }

  virtual void DoContextPopup();
  virtual void DoContextPopupClosed() {}
  // Tracking hooks: snapping (identity), the object-snapping switch (always
  // off), the construction commands (nothing) and the tracking events.
  virtual TFlatPoint SnapPoint(const TFlatPoint& FlatPos) { return FlatPos; }
  virtual bool ObjectSnapping() const { return false; }
  virtual void SetObjectSnapping(bool) {}
  virtual void TrackCommand(TFlatPoint& /*FlatPos*/, int /*Param*/) {}
  // Whether the control answers Command: the tracking menu shows only those
  // it answers, and their keys do nothing otherwise. The plain container
  // answers none of the construction commands.
  virtual bool OffersTrackCommand(TTrackCommand Command) const { return !IsConstructionCommand(Command); }
  virtual void DoTracking(const TFlatPoint& PreviousPos, TFlatPoint& CurrentPos);
  virtual void DoTracked(TFlatPoint& FlatPos, bool& Continue);
  virtual void DoTrackedObject(const TFlatPoint& Pos);

protected:
  // The transient track drawings; the tracking code draws into Overlay.
  virtual void DrawTrackings(QImage& Overlay);

  bool event(QEvent* Event) override;
  bool viewportEvent(QEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  void scrollContentsBy(int, int) override {}

private:
  // The frame zooms' shared course: the frame tracked under Cursor goes to
  // ToFrame; a click, Esc or a failure takes one Step at the pointer instead.
  void ZoomByFrame(TCursor Cursor, void (TCustomContainer::*ToFrame)(const TFlatRect&),
                   void (TCustomContainer::*Step)(std::optional<TPoint>, TZoomMode, bool));
  friend class TInputRouter;
  // A failure inside event handling: ends the running modal loop with it,
  // or goes to the application's handler.
  void HandleFailure(std::exception_ptr Error);
  // True when the active mode took Event for itself.
  bool ModeHandlesMessage(QEvent* Event);
  // What the last input event said about the pointer, buttons and keys.
  void NoteMouse(Qt::MouseButtons Buttons, const QPoint& ClientPos);
  void NoteInput(const QEvent* Event);
  void SetScreenCursor(TCursor Cursor);
  // Tracking internals.
  void RunTrackLoop();
  bool TrackLoopFilter(QObject* Watched, QEvent* Event);
  void TrackKeyDown(int Key);
  void TrackRightButtonUp(TShiftState Shift);
  bool OperateScrollBar(const QMouseEvent& Press);
  void ResumeTracking();
  void ExecuteTrackCommand();
  void ShowTrackMenu();
  void FinishTracking();
  void StopTracking();
  void TrackMouseMove(int X, int Y);
  void TrackLeftPress(int X, int Y, bool Double);
  void TrackLeftRelease(int X, int Y);
  // The pointer's point (a frame's aspect-kept corner) added to the tracking.
  void AddPressedTrackPoint(int X, int Y);
  TFlatPoint MouseFlatPos() const { return ScreenToFlat(FMousePos); }
  void ApplyScrollBar(QScrollBar* Bar, bool Horizontal, int Page, int Position);
  void ScrollBarAction(bool Horizontal, int Action);
  // Shows Frame moved by -Offset instead of the bitmaps, at once.
  void Present(QImage Frame, TPoint Offset = {0, 0});
  void EndPresentation();
  void SyntheticMouseMove();
  // Redraws the strips that a shift of the picture by -Offset uncovered.
  void InvalidateUncovered(TPoint Offset);
  void StartQueuedStrip();
  void RebuildBuffer(int W, int H, qreal Ratio);
  void SetOriginAndScale(const TFlatPoint& Origin, double Scale);

  TFlatPoint FViewOrigin{0, 0};
  double FViewScale = 1.0;
  TSystemAxes FSystemAxes = TSystemAxes::saXright_Yup;
  double FRotation = 0;
  double FRotationCos = 1;
  double FRotationSin = 0;
  TScrollStyle FScrollBars = TScrollStyle::ssBoth;
  TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
  std::unique_ptr<TContainerTransformator> FTransformator;

  QImage FContent;
  // The last cursor set, at the size of the screen it was set on.
  std::pair<TCursor, QCursor> FSizedCursor{0, QCursor()};
  qreal FSizedCursorRatio = 0;  // 0: none set yet
  QImage FOverlay;
  bool FOverlayPrepared = false;
  // Shown instead of the bitmaps while animating or dragging.
  std::optional<QImage> FPresented;
  TPoint FPresentedOffset{0, 0};
  TRect FDirtyRect = EmptyPixelRect;
  bool FEraseOnRedraw = false;
  bool FContentStarted = false;
  bool FContentComplete = false;
  QColor FColor;
  bool FDestroying = false;
  bool FHandleCreated = false;

  TViewHistory FHistory;
  TScrollBarModel FScrollModel;
  int FWheelRemainder = 0;
  TCursor FCursor = crArrow;

  TModeRegistry FModes;
  TZoomAnimator FAnimator{[this] { viewport()->repaint(); }};

  std::unique_ptr<TInputRouter> FRouter;
  Qt::MouseButtons FMouseButtons;
  Qt::KeyboardModifiers FModifiers;
  TPoint FMousePos{0, 0};
  TPoint FPopupPoint{0, 0};
  bool FPopupShown = false;
  bool FDragging = false;
  // A second strip to redraw once the pending one is drawn.
  TRect FQueuedDirty = EmptyPixelRect;

  std::unique_ptr<TTrackState> FTrackState;
  bool FIsTracking = false;
  TNestedLoop* FTrackLoop = nullptr;
  int FTrackParam = 0;
  // The mouse position when the tracking menu opened or a key command came.
  TPoint FTrackRemembered{0, 0};
  QMenu* FTrackMenu = nullptr;
  // A scroll bar held down during a tracking.
  TScrollBarPress FBarPress;
};

}  // namespace orvix
