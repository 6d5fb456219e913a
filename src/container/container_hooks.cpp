#include "container/container_hooks.h"

#include "container/mode_handler.h"

namespace orvix {

bool TContainerHooks::GetQuickInfo(const TFlatPoint&, QString& Text) {
  Text.clear();
  return false;
}

void TContainerHooks::DoGetQuickInfo(const TFlatPoint& FlatPos, QString& QuickInfo) {
  if (OnGetQuickInfo) OnGetQuickInfo(Sender(), FlatPos, QuickInfo);
}

void TContainerHooks::DoMeasureDistance(double Length, double LastLength, double DeltaX, double DeltaY,
                                        double Azimuth, double Angle) {
  if (OnMeasureDistance) OnMeasureDistance(Sender(), Length, LastLength, DeltaX, DeltaY, Azimuth, Angle);
}

void TContainerHooks::DoMeasureSquare(double Square, double Perimeter, double LastLength, double DeltaX,
                                      double DeltaY, double Azimuth, double Angle) {
  if (OnMeasureSquare)
    OnMeasureSquare(Sender(), Square, Perimeter, LastLength, DeltaX, DeltaY, Azimuth, Angle);
}

void TContainerHooks::DoScaleChange() {
  if (OnScaleChange) OnScaleChange(Sender());
}

void TContainerHooks::DoValidateScale(double& Scale) {
  if (OnValidateScale) OnValidateScale(Sender(), Scale);
}

void TContainerHooks::DoModeChange() {
  if (OnModeChange) OnModeChange(Sender());
}

void TContainerHooks::DoCursorPosChange(const TFlatPoint& FlatPos) {
  if (OnCursorPosChange) OnCursorPosChange(Sender(), FlatPos);
}

void TContainerHooks::DoStatusMessage(const QString& Text) {
  if (OnStatusMessage) OnStatusMessage(Sender(), Text);
}

void TContainerHooks::DoBeforeContentDraw(QPainter& Canvas, const TRect& Rect) {
  if (ActiveMode()) ActiveMode()->BeforeContentDraw(Canvas, Rect);
  if (OnBeforeContentDraw) OnBeforeContentDraw(Sender(), Canvas, Rect);
}

void TContainerHooks::DoAfterContentDraw(QPainter& Canvas, const TRect& Rect) {
  if (ActiveMode()) ActiveMode()->AfterContentDraw(Canvas, Rect);
  if (OnAfterContentDraw) OnAfterContentDraw(Sender(), Canvas, Rect);
}

void TContainerHooks::DoBeforePaint() {
  if (ActiveMode()) ActiveMode()->BeforePaint();
  if (OnBeforePaint) OnBeforePaint(Sender());
}

void TContainerHooks::DoAfterPaint(QPainter& Canvas) {
  if (ActiveMode()) ActiveMode()->AfterPaint(Canvas);
  if (OnAfterPaint) OnAfterPaint(Sender(), Canvas);
}

bool TContainerHooks::DrawContent(QPainter&, const TRect&, TDeadline) { return true; }

void TContainerHooks::DoTracking(const TFlatPoint& PreviousPos, TFlatPoint& CurrentPos) {
  if (OnTracking) OnTracking(Sender(), PreviousPos, CurrentPos);
}

void TContainerHooks::DoTracked(TFlatPoint& FlatPos, bool& Continue) {
  if (OnTracked) OnTracked(Sender(), FlatPos, Continue);
}

void TContainerHooks::DoTrackedObject(const TFlatPoint& Pos) {
  if (OnTrackedObject) OnTrackedObject(Sender(), Pos);
}

}  // namespace orvix
