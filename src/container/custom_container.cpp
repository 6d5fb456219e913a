/*
 * Builds and tears down the container widget and keeps its basic view state: origin, scale, axes,
 * rotation and bar and border styles. Setters return early on an unchanged value; those that alter
 * the view tell the active mode through ViewChanged and have the picture redrawn through
 * InvalidateAll. SetOriginAndScale merely stores, leaving both steps to its caller. Qt's resize,
 * show and enable events lead to the buffer, the redraw and the scroll bars.
 */
#include "container/custom_container.h"
#include "container/sliding_scroll_bar.h"

#include <algorithm>
#include <cmath>

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include "geometry/flat_rect.h"
#include "geometry/tolerance.h"
#include "container/input_router.h"
#include "container/refresher.h"
#include "container/tracker.h"
#include "container/transformator.h"

namespace orvix {

TCustomContainer::TCustomContainer(QWidget* parent) : QAbstractScrollArea(parent) {
  InitCursorCatalogue();
  RegisteredContainers().push_back(static_cast<TRefreshable*>(this));
  FColor = palette().color(QPalette::Base);
  // A small non-null bitmap is needed from the start, because ResizeBuffer gives up on a null one.
  FPass.Content = QImage(kBufferStep, kBufferStep, QImage::Format_RGB32);
  FPass.Content.fill(FColor);
  FTransformator = std::make_unique<TContainerTransformator>(this);
  FRouter = std::make_unique<TInputRouter>(static_cast<TInputTarget&>(*this));
  FTracker = std::make_unique<TTracker>(static_cast<TTrackHost&>(*this));

  // The bitmaps cover the whole client area: no background erase.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAttribute(Qt::WA_NoSystemBackground);
  viewport()->setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The bars must be installed before UpdateScrollBars writes their ranges.
  SetUpScrollBars();
  UpdateScrollBars();
  UpdateCursor();
}

TCustomContainer::~TCustomContainer() {
  // Set first, so that mode switches and invalidations requested during the teardown are refused.
  FDestroying = true;
  // The base class destroys the bars after this class's members are gone; a late signal would
  // reach a half-destroyed container.
  horizontalScrollBar()->disconnect(this);
  verticalScrollBar()->disconnect(this);
  auto& list = RegisteredContainers();
  // The cast must match the one used when registering, as the base pointer may differ from this.
  list.erase(std::remove(list.begin(), list.end(), static_cast<TRefreshable*>(this)), list.end());
  // Handlers were registered with a reference to this container, so they go while its members
  // still exist.
  FModes.Clear();
}

int TCustomContainer::ClientWidth() const { return viewport()->width(); }
int TCustomContainer::ClientHeight() const { return viewport()->height(); }

double TCustomContainer::ValidateScale(double scale) {
  scale = BoundedViewScale(scale);
  DoValidateScale(scale);
  return scale;
}

// Keeps the origin, so the view's top left corner stays fixed, where ZoomToScale keeps the centre.
// No history entry is made.
void TCustomContainer::SetViewScale(double scale) {
  const double v = ValidateScale(scale);
  if (v == FViewScale) return;
  FViewScale = v;
  InvalidateAll(true, true);
  ViewChanged();
}

void TCustomContainer::SetSystemAxes(TSystemAxes axes) {
  if (axes == FSystemAxes) return;
  FSystemAxes = axes;
  ViewChanged();
  InvalidateAll(true, true);
}

void TCustomContainer::SetSystemAxesRotation(double radians) {
  if (radians == FRotation) return;
  FRotation = radians;
  // Sine and cosine are cached with the angle and must change together with it.
  FRotationCos = std::cos(radians);
  FRotationSin = std::sin(radians);
  ViewChanged();
  InvalidateAll(true, true);
}

void TCustomContainer::SetScrollBars(TScrollStyle style) {
  if (style == FScrollBars) return;
  FScrollBars = style;
  const bool h = style == TScrollStyle::ssHorizontal || style == TScrollStyle::ssBoth;
  const bool v = style == TScrollStyle::ssVertical || style == TScrollStyle::ssBoth;
  setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  UpdateScrollBars();
}

void TCustomContainer::SetBorderStyle(TBorderStyle style) {
  if (style == FBorderStyle) return;
  FBorderStyle = style;
  setFrameStyle(style == TBorderStyle::bsSingle ? QFrame::StyledPanel | QFrame::Sunken
                                                : QFrame::NoFrame);
}

void TCustomContainer::SetOriginAndScale(const TFlatPoint& origin, double scale) {
  FViewOrigin = origin;
  FViewScale = scale;
}

void TCustomContainer::ViewChanged() {
  BeforeViewChange();
  DoScaleChange();
  // The flat point under a resting cursor has changed, so a mouse move is simulated to refresh
  // whatever depends on it.
  if (isVisible() && viewport()->rect().contains(viewport()->mapFromGlobal(QCursor::pos())))
    SyntheticMouseMove();
  if (ActiveMode()) ActiveMode()->ScaleChanged();
}

void TCustomContainer::resizeEvent(QResizeEvent*) { ResizeBuffer(); }

void TCustomContainer::showEvent(QShowEvent*) {
  try {
    InvalidateAll(true, true);
    // The first show creates the native window.
    if (!FHandleCreated) {
      FHandleCreated = true;
      if (ActiveMode()) ActiveMode()->HandleCreated();
    }
  } catch (...) {
    ReportException(std::current_exception());
  }
}

void TCustomContainer::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  // The enabled state feeds into the scroll bar model, so the bars are recomputed.
  if (event->type() == QEvent::EnabledChange) UpdateScrollBars();
}

}  // namespace orvix
