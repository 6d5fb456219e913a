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
  explicit TCustomContainer(QWidget* parent = nullptr);
  ~TCustomContainer() override;

  // Validates Scale; keeps the origin (the picture scales about the corner).
  void SetViewScale(double scale);
  double SizeFactor() const override { return 1.0; }
  void SetSystemAxes(TSystemAxes axes);
  void SetSystemAxesRotation(double radians);
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle style);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle style);
  // Kept for streaming only; no operation reads them.
  double MinScale = 0;
  double MaxScale = 0;
  // Dragging a scroll bar thumb previews the scrolled picture.
  bool ScrollTracking = true;
  int ClientWidth() const override;
  int ClientHeight() const override;
  // Clamps to 1e-33..1e33, then lets DoValidateScale correct it.
  double ValidateScale(double scale);
  const TContainerTransformator& Transformator() const { return *FTransformator; }

  const TRect& DirtyRect() const override { return FPass.DirtyRect; }
  bool EraseOnRedraw() const { return FPass.EraseOnRedraw; }
  bool ContentStarted() const { return FPass.Started; }
  bool ContentComplete() const override { return FPass.Complete; }
  QColor Color() const { return FColor; }
  void SetColor(const QColor& color);

  void InvalidateContent(const TRect& pixelRect, bool erase, bool updateScroll);
  void InvalidateAll(bool erase, bool updateScroll);
  // One step of the content pass into Canvas, clipped to PixelRect; NoRefresh
  // keeps the window as it is. False when the step failed (and was reported).
  bool RenderStep(QPainter& canvas, const TRect& pixelRect, bool noRefresh, TDeadline deadline);
  bool RenderPending(TDeadline deadline) override;
  bool FinishRendering() override { return RenderPending(kNoDeadline); }
  // Fits the content bitmap (device pixels) to the client and the screen.
  void ResizeBuffer();
  qreal ScreenPixelRatio() const;
  virtual QImage& GetContentBitmap() { return FPass.Content; }
  // The per-paint copy of the content for transient drawings.
  QImage& GetOverlayBitmap();
  // Shows Bitmap moved by -Offset, uncovered parts in Color; without a canvas
  // until the view or the content changes. Sizes below 1: the client's.
  void DrawShifted(const QImage& bitmap, TPoint offset, int height = 0, int width = 0,
                   QPainter* canvas = nullptr);
  bool CanRefresh() const override;

  virtual void GetFullExtent(TFlatRect& r);
  TFlatRect FullExtent();
  void ZoomToFullExtent(TZoomMode mode);
  void ZoomToRect(const TFlatRect& r, TZoomMode mode);
  void CenterOn(const TFlatPoint& p, TZoomMode mode, double scale);
  void ZoomToScale(TZoomMode mode, double scale);
  void ZoomInStep(std::optional<TPoint> point, TZoomMode mode, bool fine);
  void ZoomOutStep(std::optional<TPoint> point, TZoomMode mode, bool fine);
  void PanBy(TPoint* pixelOffset, TZoomMode mode, double dx, double dy);
  void SetView(const TFlatPoint& origin, TZoomMode mode, double scale);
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
  bool CanScaleBy(double factor);
  void ZoomInToFrame(const TFlatRect& frame);
  void ZoomOutToFrame(const TFlatRect& frame);
  // The end of a drag by Offset: shifts the bitmap, saves the view, moves the
  // origin to what was at Offset and redraws the strips that came into view.
  void FinishDragPan(TPoint offset, bool tracking = false);
  // The gestures of the zoom and pan modes (frame_zoom.h, drag_pan.h).
  void ZoomInByFrame();
  void ZoomOutByFrame();
  void DragPan(bool force, TMouseButton button);
  bool IsDragging() const { return FDragging; }
  // One wheel notch at a screen position; returns whether it was handled.
  bool WheelStep(TShiftState shift, TPoint screenPos, bool down);
  void AnimateZoom(TRect from, TRect to, bool quick, const QColor& backColor, TRect source,
                   const QImage& sourceImage);
  void UpdateScrollBars();
  // Position is the thumb's (scThumbPosition, scThumbTrack).
  void ScrollView(TScrollCode code, bool horizontal, int position);
  const TScrollBarState& ScrollBarState(bool horizontal) const { return FScrollModel.State(horizontal); }

  const TModeRegistry::THandlers& ModeHandlers() const { return FModes.Handlers(); }
  TContainerModeHandler* ActiveMode() const override { return FModes.Active(); }
  TContainerModeHandler& RegisterMode(const TModeClass& modeClass, int32_t id);
  template <class T>
  T& RegisterMode(int32_t id = 0) { return static_cast<T&>(RegisterMode(ModeClassOf<T>(), id)); }
  // Exact class: a descendant does not match.
  TContainerModeHandler* FindMode(const TModeClass& modeClass, int32_t id) const;
  template <class T>
  T* FindMode(int32_t id = 0) const { return static_cast<T*>(FindMode(ModeClassOf<T>(), id)); }
  TContainerModeHandler* FindModeByName(std::string_view name) const;
  bool SetModeByClassName(std::string_view name, int group, int item);
  // Null Class deactivates; an unknown class is registered first.
  virtual bool SetMode(const TModeClass* modeClass, int32_t id, int group, int item);
  bool ActivateMode(TContainerModeHandler* handler, int group, int item);
  void InitiateAction();

  virtual TCursor GetModeCursor(TShiftState shift, int x, int y);
  void UpdateCursor() override;
  TCursor CurrentCursor() const { return FCursor.Current(); }
  void ProcessMouseMove(TShiftState shift, int x, int y) override;
  TPoint MouseClientPos() const override { return FPointer.Pos(); }
  TShiftState LiveShiftState() const override { return FPointer.Shift(); }

  // Input from Qt in client pixels: to the active mode and the listening
  // ones, then the control's defaults.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  // Key 0 afterwards: consumed. A key no mode took goes to NavigationKey.
  void KeyDown(int& key, TShiftState shift) override;
  // Arrows pan a tenth of the window (Shift: a page), + and - zoom a step,
  // Home fits the map, Alt+Left/Right walk the history. True when used.
  virtual bool NavigationKey(int key, TShiftState shift);
  static bool IsNavigationKey(int key, TShiftState shift);
  void KeyUp(int& key, TShiftState shift) override;
  void KeyPress(QChar& key) override;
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
  void TrackShape(TTrackKind kind, int param = 0);
  TFlatRect TrackFrame(int width, int height, int param = 0);
  TShapeRecord* TrackPolyline(TLocalHeap& heap, uint8_t shapeType, int param = 0);
  TShapeRecord* TrackPolygon(TLocalHeap& heap, uint8_t shapeType, int param = 0);
  bool MoveTrackPoint(const TFlatPoint& previous, TFlatPoint& newPoint);
  // Adds P unless the mode or OnTracked refuse it; Continue: more to come.
  void AddTrackPoint(TFlatPoint& p, bool& proceed) override;
  void AddTrackPointAt(TFlatPoint p);
  TTrackState& TrackState();
  const TTrackState& TrackState() const;
  bool IsTracking() const;
  int TrackPointCount() const;
  TFlatPoint GetTrackPoint(int index) const;
  QMenu* TrackMenu();

protected:
  virtual void DrawTrackings(QImage& overlay);
  bool event(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void scrollContentsBy(int, int) override {}

private:
  // The gestures act on the view as the control's own input does.
  friend class TDragPan;
  friend class TFrameZoom;
  // Ends the running modal loop with the failure, or reports it.
  void HandleFailure(std::exception_ptr error);
  bool ModeHandlesMessage(QEvent* event);
  void NoteInput(const QEvent* event) override { FPointer.Note(event, *viewport()); }
  Qt::MouseButtons HeldButtons() const override { return FPointer.Buttons(); }
  QAbstractScrollArea& TrackControl() override { return *this; }
  const TViewSource& TrackView() const override { return *this; }
  TPoint PressPoint() const override { return LastPressPoint; }
  TCustomContainer& Sender() override { return *this; }
  void SetScreenCursor(TCursor cursor);
  void SetUpScrollBars();
  // Shows Frame moved by -Offset instead of the bitmaps, at once.
  void Present(QImage frame, TPoint offset = {0, 0});
  void EndPresentation();
  void SyntheticMouseMove();
  // Redraws the strips that a shift of the picture by -Offset uncovered.
  void InvalidateUncovered(TPoint offset);
  void StartQueuedStrip();
  void RebuildBuffer(int w, int h, qreal ratio);
  void SetOriginAndScale(const TFlatPoint& origin, double scale);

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
