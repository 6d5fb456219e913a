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
#include "container/input_target.h"
#include "container/mode_handler.h"
#include "container/mode_registry.h"
#include "container/refresher.h"
#include "container/scroll_bar_model.h"
#include "container/system_axes.h"
#include "container/track_host.h"
#include "container/view_source.h"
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
class TLocalHeap;
class TTracker;
class TInputRouter;
class TNestedLoop;
struct TShapeRecord;

// Which of its own scroll bars the control shows.
enum class TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };
// bsSingle: a sunken frame around the client area.
enum class TBorderStyle : uint8_t { bsNone, bsSingle };

// The map view control; see the top of this file.
class TCustomContainer : public QAbstractScrollArea,
                         public TViewSource,
                         public TContainerEvents,
                         private TInputTarget,
                         private TRefreshable,
                         private TTrackHost {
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

  // ---- View state and conversions -------------------------------------
  const TFlatPoint& ViewOrigin() const override { return FViewOrigin; }
  double ViewScale() const override { return FViewScale; }
  // Validates Scale; keeps the origin, so the picture scales about the
  // top-left corner.
  void SetViewScale(double Scale);
  // Multiplier for the sizes of drawn symbols; 1 on screen.
  double SizeFactor() const override { return 1.0; }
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
  TRect ClientRect() const override { return {0, 0, ClientWidth(), ClientHeight()}; }
  // The current view as a value.
  TViewport Viewport() const;
  TPoint FlatToScreen(const TFlatPoint& P) const override { return Viewport().FlatToScreen(P); }
  TFlatPoint ScreenToFlat(const TPoint& Pixel) const override { return Viewport().ScreenToFlat(Pixel); }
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

  // ---- Painting ---------------------------------------------------------
  const TRect& DirtyRect() const override { return FDirtyRect; }
  bool EraseOnRedraw() const { return FEraseOnRedraw; }
  bool ContentStarted() const { return FContentStarted; }
  bool ContentComplete() const override { return FContentComplete; }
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
  bool RenderPending(TDeadline Deadline) override;
  bool FinishRendering() override { return RenderPending(NoDeadline); }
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
  bool CanRefresh() const override;

  // ---- Extent, zooming, history, scroll bars ----------------------------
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
  void PreviousView() override;
  // Returns to the view PreviousView left; none after a new view.
  void NextView() override;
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
  // The gestures of the zoom and pan modes (frame_zoom.h, drag_pan.h).
  void ZoomInByFrame();
  void ZoomOutByFrame();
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

  // ---- Modes ------------------------------------------------------------
  const TModeRegistry::THandlers& ModeHandlers() const { return FModes.Handlers(); }
  TContainerModeHandler* ActiveMode() const override { return FModes.Active(); }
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

  // ---- Pointer ----------------------------------------------------------
  virtual TCursor GetModeCursor(TShiftState Shift, int X, int Y);
  void UpdateCursor() override;
  // Number of the cursor UpdateCursor set last.
  TCursor CurrentCursor() const { return FCursor; }
  // What a mouse move at a client point does (also synthetic ones).
  void ProcessMouseMove(TShiftState Shift, int X, int Y) override;
  // The client position of the pointer, as the last mouse event gave it.
  TPoint MouseClientPos() const override { return FMousePos; }
  // Keys held now and the buttons held on this control.
  TShiftState LiveShiftState() const override;

  // ---- Input routing --------------------------------------------------------
  // What reaches the container from Qt, in the container's own terms (X, Y
  // in client pixels): offered to the active mode and the listening ones,
  // then the control's defaults.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // Key 0 after a mode's call means the key was consumed. A key no mode and
  // no OnKeyDown took goes to NavigationKey.
  void KeyDown(int& Key, TShiftState Shift) override;
  // The control's own keys: arrows pan a tenth of the window (Shift: a
  // page), + and - zoom a step about the centre, Home fits the map, Alt with
  // Left or Right goes back or forward. True when Key was one of them.
  virtual bool NavigationKey(int Key, TShiftState Shift);
  // Whether Key with Shift is one of those keys.
  static bool IsNavigationKey(int Key, TShiftState Shift);
  void KeyUp(int& Key, TShiftState Shift) override;
  void KeyPress(QChar& Key) override;
  void MouseEnter() override;
  void MouseLeave() override;
  // Client point of the last press; drag panning starts from it.
  TPoint LastPressPoint{0, 0};
  // The control's context menu; the viewer gives it none, so the right
  // button drags the picture.
  QMenu* PopupMenu = nullptr;
  bool PopupShown() const { return FPopupShown; }

  // ---- Tracking: forwarders to Tracker() (see tracker.h) -----------------
  TTracker& Tracker() { return *FTracker; }
  const TTracker& Tracker() const { return *FTracker; }
  void TrackShape(TTrackKind Kind, int Param = 0);
  TFlatRect TrackFrame(int Width, int Height, int Param = 0);
  TShapeRecord* TrackPolyline(TLocalHeap& Heap, uint8_t ShapeType, int Param = 0);
  TShapeRecord* TrackPolygon(TLocalHeap& Heap, uint8_t ShapeType, int Param = 0);
  bool MoveTrackPoint(const TFlatPoint& Previous, TFlatPoint& New);
  // Adds P as the next point unless the mode or OnTracked refuse it;
  // Continue tells whether the figure takes more points.
  void AddTrackPoint(TFlatPoint& P, bool& Continue) override;
  // Adds P to the running tracking as a click there would.
  void AddTrackPointAt(TFlatPoint P);
  TTrackState& TrackState();
  const TTrackState& TrackState() const;
  bool IsTracking() const;
  int TrackPointCount() const;
  TFlatPoint GetTrackPoint(int Index) const;
  QMenu* TrackMenu();

  // ---- Hooks ------------------------------------------------------------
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
  TFlatPoint SnapPoint(const TFlatPoint& FlatPos) override { return FlatPos; }
  bool ObjectSnapping() const override { return false; }
  void SetObjectSnapping(bool) override {}
  void TrackCommand(TFlatPoint& /*FlatPos*/, int /*Param*/) override {}
  // Whether the control answers Command: the tracking menu shows only those
  // it answers, and their keys do nothing otherwise. The plain container
  // answers none of the construction commands.
  bool OffersTrackCommand(TTrackCommand Command) const override { return !IsConstructionCommand(Command); }
  void DoTracking(const TFlatPoint& PreviousPos, TFlatPoint& CurrentPos) override;
  void DoTracked(TFlatPoint& FlatPos, bool& Continue) override;
  void DoTrackedObject(const TFlatPoint& Pos) override;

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
  // The gestures act on the view as the control's own input does.
  friend class TDragPan;
  friend class TFrameZoom;
  // A failure inside event handling: ends the running modal loop with it,
  // or goes to the application's handler.
  void HandleFailure(std::exception_ptr Error);
  // True when the active mode took Event for itself.
  bool ModeHandlesMessage(QEvent* Event);
  // What the last input event said about the pointer, buttons and keys.
  void NoteMouse(Qt::MouseButtons Buttons, const QPoint& ClientPos);
  void NoteInput(const QEvent* Event) override;
  Qt::MouseButtons HeldButtons() const override { return FMouseButtons; }
  QAbstractScrollArea& TrackControl() override { return *this; }
  const TViewSource& TrackView() const override { return *this; }
  TPoint PressPoint() const override { return LastPressPoint; }
  void SetScreenCursor(TCursor Cursor);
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

  std::unique_ptr<TTracker> FTracker;
};

}  // namespace orvix
