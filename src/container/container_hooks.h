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
  // The active mode is told first, then the event fires.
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
  virtual void DoContextPopupClosed() {}

  // Tracking: no snapping, no construction commands; the events fire.
  TFlatPoint SnapPoint(const TFlatPoint& FlatPos) override { return FlatPos; }
  bool ObjectSnapping() const override { return false; }
  void SetObjectSnapping(bool) override {}
  void TrackCommand(TFlatPoint& /*FlatPos*/, int /*Param*/) override {}
  // Commands the control answers; the tracking menu shows only those.
  bool OffersTrackCommand(TTrackCommand Command) const override { return !IsConstructionCommand(Command); }
  void DoTracking(const TFlatPoint& PreviousPos, TFlatPoint& CurrentPos) override;
  void DoTracked(TFlatPoint& FlatPos, bool& Continue) override;
  void DoTrackedObject(const TFlatPoint& Pos) override;

protected:
  ~TContainerHooks() = default;
  // The control the events name as their sender.
  virtual TCustomContainer& Sender() = 0;
};

}  // namespace orvix
