#pragma once
// TCustomContainer: the generic map view control. A plane of flat coordinates
// scaled into the client area, drawn off-screen in time slices; zooms with a
// view history; input goes to interchangeable interaction modes.

#include <memory>
#include <optional>
#include <string_view>

#include <QAbstractScrollArea>

#include "container/container_hooks.h"
#include "container/container_view.h"
#include "container/content_state.h"
#include "container/input_target.h"
#include "container/mode_registry.h"
#include "container/refresher.h"
#include "container/scroll_bar_model.h"
#include "container/sized_cursor.h"
#include "container/track_state.h"
#include "container/view_history.h"
#include "container/view_state.h"
#include "container/zoom_animation.h"

class QMenu;

namespace orvix {

class TContainerTransformator;
class TInputRouter;
class TTracker;
struct TShapeRecord;

class TCustomContainer : public QAbstractScrollArea,
                         public TViewState,
                         public TContainerHooks,
                         private TInputTarget,
                         private TRefreshable {
  Q_OBJECT
public:
  explicit TCustomContainer(QWidget* Parent = nullptr);
  ~TCustomContainer() override;

  // Validates Scale; keeps the origin (the picture scales about the corner).
  void SetViewScale(double Scale);
  double SizeFactor() const override { return 1.0; }
  void SetSystemAxes(TSystemAxes Axes);
  void SetSystemAxesRotation(double Radians);
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Style);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Style);
  // Kept for streaming only; no operation reads them.
  double MinScale = 0;
  double MaxScale = 0;
  // Dragging a scroll bar thumb previews the scrolled picture.
  bool ScrollTracking = true;
  int ClientWidth() const override;
  int ClientHeight() const override;
  // Clamps to 1e-33..1e33, then lets DoValidateScale correct it.
  double ValidateScale(double Scale);
  const TContainerTransformator& Transformator() const { return *FTransformator; }

  const TRect& DirtyRect() const override { return FPass.DirtyRect; }
  bool EraseOnRedraw() const { return FPass.EraseOnRedraw; }
  bool ContentStarted() const { return FPass.Started; }
  bool ContentComplete() const override { return FPass.Complete; }
  QColor Color() const { return FColor; }
  void SetColor(const QColor& Color);

  void InvalidateContent(const TRect& PixelRect, bool Erase, bool UpdateScroll);
  void InvalidateAll(bool Erase, bool UpdateScroll);
  // One step of the content pass into Canvas, clipped to PixelRect; NoRefresh
  // keeps the window as it is. False when the step failed (and was reported).
  bool RenderStep(QPainter& Canvas, const TRect& PixelRect, bool NoRefresh, TDeadline Deadline);
  bool RenderPending(TDeadline Deadline) override;
  bool FinishRendering() override { return RenderPending(NoDeadline); }
  // Fits the content bitmap (device pixels) to the client and the screen.
  void ResizeBuffer();
  qreal ScreenPixelRatio() const;
  virtual QImage& GetContentBitmap() { return FPass.Content; }
  // The per-paint copy of the content for transient drawings.
  QImage& GetOverlayBitmap();
  // Shows Bitmap moved by -Offset, uncovered parts in Color; without a canvas
  // until the view or the content changes. Sizes below 1: the client's.
  void DrawShifted(const QImage& Bitmap, TPoint Offset, int Height = 0, int Width = 0,
                   QPainter* Canvas = nullptr);
  bool CanRefresh() const override;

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
  virtual void ViewChanged();
  void PushView();
  void PreviousView() override;
  // Returns to the view PreviousView left; none after a new view.
  void NextView() override;
  const TContainerView* LastSavedView() const { return FHistory.Last(); }
  const TContainerView* NextSavedView() const { return FHistory.Next(); }
  int HistoryCount() const { return FHistory.Count(); }
  void ClearHistory() { FHistory.Clear(); }
  // Whether the scale may still grow (Factor > 1) or shrink (< 1) by Factor;
  // then the view arithmetic of the frame zooms once the frame is known.
  bool CanScaleBy(double Factor);
  void ZoomInToFrame(const TFlatRect& Frame);
  void ZoomOutToFrame(const TFlatRect& Frame);
  // The end of a drag by Offset: shifts the bitmap, saves the view, moves the
  // origin to what was at Offset and redraws the strips that came into view.
  void FinishDragPan(TPoint Offset, bool Tracking = false);
  // The gestures of the zoom and pan modes (frame_zoom.h, drag_pan.h).
  void ZoomInByFrame();
  void ZoomOutByFrame();
  void DragPan(bool Force, TMouseButton Button);
  bool IsDragging() const { return FDragging; }
  // One wheel notch at a screen position; returns whether it was handled.
  bool WheelStep(TShiftState Shift, TPoint ScreenPos, bool Down);
  void AnimateZoom(TRect From, TRect To, bool Quick, const QColor& BackColor, TRect Source,
                   const QImage& SourceImage);
  void UpdateScrollBars();
  // Position is the thumb's (scThumbPosition, scThumbTrack).
  void ScrollView(TScrollCode Code, bool Horizontal, int Position);
  const TScrollBarState& ScrollBarState(bool Horizontal) const { return FScrollModel.State(Horizontal); }

  const TModeRegistry::THandlers& ModeHandlers() const { return FModes.Handlers(); }
  TContainerModeHandler* ActiveMode() const override { return FModes.Active(); }
  TContainerModeHandler& RegisterMode(const TModeClass& Class, int32_t Id);
  template <class T>
  T& RegisterMode(int32_t Id = 0) { return static_cast<T&>(RegisterMode(ModeClassOf<T>(), Id)); }
  // Exact class: a descendant does not match.
  TContainerModeHandler* FindMode(const TModeClass& Class, int32_t Id) const;
  template <class T>
  T* FindMode(int32_t Id = 0) const { return static_cast<T*>(FindMode(ModeClassOf<T>(), Id)); }
  TContainerModeHandler* FindModeByName(std::string_view Name) const;
  bool SetModeByClassName(std::string_view Name, int Group, int Item);
  // Null Class deactivates; an unknown class is registered first.
  virtual bool SetMode(const TModeClass* Class, int32_t Id, int Group, int Item);
  bool ActivateMode(TContainerModeHandler* Handler, int Group, int Item);
  void InitiateAction();

  virtual TCursor GetModeCursor(TShiftState Shift, int X, int Y);
  void UpdateCursor() override;
  TCursor CurrentCursor() const { return FCursor.Current(); }
  void ProcessMouseMove(TShiftState Shift, int X, int Y) override;
  TPoint MouseClientPos() const override { return FPointer.Pos(); }
  TShiftState LiveShiftState() const override { return FPointer.Shift(); }

  // Input from Qt in client pixels: to the active mode and the listening
  // ones, then the control's defaults.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // Key 0 afterwards: consumed. A key no mode took goes to NavigationKey.
  void KeyDown(int& Key, TShiftState Shift) override;
  // Arrows pan a tenth of the window (Shift: a page), + and - zoom a step,
  // Home fits the map, Alt+Left/Right walk the history. True when used.
  virtual bool NavigationKey(int Key, TShiftState Shift);
  static bool IsNavigationKey(int Key, TShiftState Shift);
  void KeyUp(int& Key, TShiftState Shift) override;
  void KeyPress(QChar& Key) override;
  void MouseEnter() override;
  void MouseLeave() override;
  // Client point of the last press; drag panning starts from it.
  TPoint LastPressPoint{0, 0};
  // Without a context menu (the viewer's case) the right button drags.
  QMenu* PopupMenu = nullptr;
  virtual void DoContextPopup();
  bool PopupShown() const { return FPopupShown; }

  TTracker& Tracker() { return *FTracker; }
  const TTracker& Tracker() const { return *FTracker; }
  void TrackShape(TTrackKind Kind, int Param = 0);
  TFlatRect TrackFrame(int Width, int Height, int Param = 0);
  TShapeRecord* TrackPolyline(TLocalHeap& Heap, uint8_t ShapeType, int Param = 0);
  TShapeRecord* TrackPolygon(TLocalHeap& Heap, uint8_t ShapeType, int Param = 0);
  bool MoveTrackPoint(const TFlatPoint& Previous, TFlatPoint& New);
  // Adds P unless the mode or OnTracked refuse it; Continue: more to come.
  void AddTrackPoint(TFlatPoint& P, bool& Continue) override;
  void AddTrackPointAt(TFlatPoint P);
  TTrackState& TrackState();
  const TTrackState& TrackState() const;
  bool IsTracking() const;
  int TrackPointCount() const;
  TFlatPoint GetTrackPoint(int Index) const;
  QMenu* TrackMenu();

protected:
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
  // Ends the running modal loop with the failure, or reports it.
  void HandleFailure(std::exception_ptr Error);
  bool ModeHandlesMessage(QEvent* Event);
  void NoteInput(const QEvent* Event) override { FPointer.Note(Event, *viewport()); }
  Qt::MouseButtons HeldButtons() const override { return FPointer.Buttons(); }
  QAbstractScrollArea& TrackControl() override { return *this; }
  const TViewSource& TrackView() const override { return *this; }
  TPoint PressPoint() const override { return LastPressPoint; }
  TCustomContainer& Sender() override { return *this; }
  void SetScreenCursor(TCursor Cursor);
  void SetUpScrollBars();
  // Shows Frame moved by -Offset instead of the bitmaps, at once.
  void Present(QImage Frame, TPoint Offset = {0, 0});
  void EndPresentation();
  void SyntheticMouseMove();
  // Redraws the strips that a shift of the picture by -Offset uncovered.
  void InvalidateUncovered(TPoint Offset);
  void StartQueuedStrip();
  void RebuildBuffer(int W, int H, qreal Ratio);
  void SetOriginAndScale(const TFlatPoint& Origin, double Scale);

  TScrollStyle FScrollBars = TScrollStyle::ssBoth;
  TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
  TScrollBarModel FScrollModel;
  std::unique_ptr<TContainerTransformator> FTransformator;
  TContentState FPass;
  QColor FColor;
  bool FDestroying = false;
  bool FHandleCreated = false;
  TViewHistory FHistory;
  int FWheelRemainder = 0;
  TModeRegistry FModes;
  TZoomAnimator FAnimator{[this] { viewport()->repaint(); }};
  std::unique_ptr<TInputRouter> FRouter;
  TPointerState FPointer;
  TScreenCursor FCursor;
  TPoint FPopupPoint{0, 0};
  bool FPopupShown = false;
  bool FDragging = false;
  std::unique_ptr<TTracker> FTracker;
};

}  // namespace orvix
