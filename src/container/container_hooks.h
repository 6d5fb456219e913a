#pragma once
// TContainerHooks: the overridable operations through which the map view
// control asks its descendants and tells its owner (each DoX fires its OnX
// event), with their defaults. TCustomContainer builds on it.

#include <QString>

#include "container/container_events.h"
#include "container/deadline.h"
#include "container/track_host.h"

class QPainter;

namespace orvix {

class TContainerHooks : public TContainerEvents, protected TTrackHost {
public:
  virtual void BeforeViewChange() {}
  virtual bool CanGetQuickInfo() { return true; }
  // The text about what lies at FlatPos (none here); whether there is one.
  virtual bool GetQuickInfo(const TFlatPoint& flatPos, QString& text);
  // OnGetQuickInfo may change or clear the text.
  virtual void DoGetQuickInfo(const TFlatPoint& flatPos, QString& quickInfo);
  // What the measuring modes report, in flat units and radians.
  virtual void DoMeasureDistance(double length, double lastLength, double deltaX, double deltaY,
                                 double azimuth, double angle);
  virtual void DoMeasureSquare(double square, double perimeter, double lastLength, double deltaX,
                               double deltaY, double azimuth, double angle);
  virtual void DoScaleChange();
  virtual void DoValidateScale(double& scale);
  virtual void DoModeChange();
  virtual void DoCursorPosChange(const TFlatPoint& flatPos);
  virtual void DoStatusMessage(const QString& text);
  // The active mode is told first, then the event fires.
  virtual void DoBeforeContentDraw(QPainter& canvas, const TRect& rect);
  virtual void DoAfterContentDraw(QPainter& canvas, const TRect& rect);
  virtual void DoBeforePaint();
  virtual void DoAfterPaint(QPainter& canvas);
  // Draws the not yet drawn part of Rect; true when all of it is drawn.
  virtual bool DrawContent(QPainter& canvas, const TRect& rect, TDeadline deadline);
  // Called while painting, after the transient drawings.
  virtual void DrawOverlay() {}
  virtual bool IsLive() const { return true; }
  // True when drawing the content over itself would change it (it blends).
  virtual bool ContentBlends() { return false; }
  virtual void DoContextPopupClosed() {}

  // Tracking: no snapping, no construction commands; the events fire.
  TFlatPoint SnapPoint(const TFlatPoint& flatPos) override { return flatPos; }
  bool ObjectSnapping() const override { return false; }
  void SetObjectSnapping(bool) override {}
  void TrackCommand(TFlatPoint& /*FlatPos*/, int /*Param*/) override {}
  // Commands the control answers; the tracking menu shows only those.
  bool OffersTrackCommand(TTrackCommand command) const override { return !IsConstructionCommand(command); }
  void DoTracking(const TFlatPoint& previousPos, TFlatPoint& currentPos) override;
  void DoTracked(TFlatPoint& flatPos, bool& proceed) override;
  void DoTrackedObject(const TFlatPoint& pos) override;

protected:
  ~TContainerHooks() = default;
  // The control the events name as their sender.
  virtual TCustomContainer& Sender() = 0;
};

}  // namespace orvix
