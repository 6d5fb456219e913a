/*
 * Default behaviour of the map control's hooks: most pass their arguments on to the owner's event,
 * if one is set, with Sender() as the control. The four drawing and painting hooks also tell the
 * active mode, when there is one. Arguments taken by non-const reference carry the handler's
 * changes back to the caller, and without a handler they return unchanged.
 */
#include "container/container_hooks.h"

#include "container/mode_handler.h"

namespace orvix {

// Clears the text as well as returning false, so a string reused by the caller keeps nothing from
// an earlier point.
bool TContainerHooks::GetQuickInfo(const TFlatPoint&, QString& text) {
  text.clear();
  return false;
}

void TContainerHooks::DoGetQuickInfo(const TFlatPoint& flatPos, QString& quickInfo) {
  if (OnGetQuickInfo) OnGetQuickInfo(Sender(), flatPos, quickInfo);
}

void TContainerHooks::DoMeasureDistance(double length, double lastLength, double deltaX, double deltaY,
                                        double azimuth, double angle) {
  if (OnMeasureDistance) OnMeasureDistance(Sender(), length, lastLength, deltaX, deltaY, azimuth, angle);
}

void TContainerHooks::DoMeasureSquare(double square, double perimeter, double lastLength, double deltaX,
                                      double deltaY, double azimuth, double angle) {
  if (OnMeasureSquare)
    OnMeasureSquare(Sender(), square, perimeter, lastLength, deltaX, deltaY, azimuth, angle);
}

void TContainerHooks::DoScaleChange() {
  if (OnScaleChange) OnScaleChange(Sender());
}

// The handler may replace the scale in place; with no handler, the caller's value stands.
void TContainerHooks::DoValidateScale(double& scale) {
  if (OnValidateScale) OnValidateScale(Sender(), scale);
}

void TContainerHooks::DoModeChange() {
  if (OnModeChange) OnModeChange(Sender());
}

void TContainerHooks::DoCursorPosChange(const TFlatPoint& flatPos) {
  if (OnCursorPosChange) OnCursorPosChange(Sender(), flatPos);
}

void TContainerHooks::DoStatusMessage(const QString& text) {
  if (OnStatusMessage) OnStatusMessage(Sender(), text);
}

// An override that does not call this version silences both the active mode and the owner's event.
void TContainerHooks::DoBeforeContentDraw(QPainter& canvas, const TRect& rect) {
  if (ActiveMode()) ActiveMode()->BeforeContentDraw(canvas, rect);
  if (OnBeforeContentDraw) OnBeforeContentDraw(Sender(), canvas, rect);
}

// Both draw on the same canvas, so what the event handler paints lands over what the mode painted.
void TContainerHooks::DoAfterContentDraw(QPainter& canvas, const TRect& rect) {
  if (ActiveMode()) ActiveMode()->AfterContentDraw(canvas, rect);
  if (OnAfterContentDraw) OnAfterContentDraw(Sender(), canvas, rect);
}

void TContainerHooks::DoBeforePaint() {
  if (ActiveMode()) ActiveMode()->BeforePaint();
  if (OnBeforePaint) OnBeforePaint(Sender());
}

void TContainerHooks::DoAfterPaint(QPainter& canvas) {
  if (ActiveMode()) ActiveMode()->AfterPaint(canvas);
  if (OnAfterPaint) OnAfterPaint(Sender(), canvas);
}

// With nothing to draw, the whole rectangle counts as finished at once, whatever the deadline.
bool TContainerHooks::DrawContent(QPainter&, const TRect&, TDeadline) { return true; }

void TContainerHooks::DoTracking(const TFlatPoint& previousPos, TFlatPoint& currentPos) {
  if (OnTracking) OnTracking(Sender(), previousPos, currentPos);
}

// `proceed` is not given a value here, so the caller must set it beforehand; without a handler it
// comes back as it was.
void TContainerHooks::DoTracked(TFlatPoint& flatPos, bool& proceed) {
  if (OnTracked) OnTracked(Sender(), flatPos, proceed);
}

void TContainerHooks::DoTrackedObject(const TFlatPoint& pos) {
  if (OnTrackedObject) OnTrackedObject(Sender(), pos);
}

}  // namespace orvix
