#pragma once
// The events of the map view control: what its owner may be told of or may
// change. Each is fired by the control's virtual DoX when set.

#include <functional>

#include <QChar>
#include <QString>

#include "container/input_state.h"
#include "geometry/flat_types.h"

class QPainter;

namespace orvix {

class TCustomContainer;

struct TContainerEvents {
  std::function<void(TCustomContainer&, TMouseButton, TShiftState, int, int)> OnMouseDown;
  std::function<void(TCustomContainer&, TShiftState, int, int)> OnMouseMove;
  std::function<void(TCustomContainer&, TMouseButton, TShiftState, int, int)> OnMouseUp;
  std::function<void(TCustomContainer&, int&, TShiftState)> OnKeyDown;
  std::function<void(TCustomContainer&, int&, TShiftState)> OnKeyUp;
  std::function<void(TCustomContainer&, QChar&)> OnKeyPress;
  std::function<void(TCustomContainer&, const TFlatPoint&, TFlatPoint&)> OnTracking;
  std::function<void(TCustomContainer&, TFlatPoint&, bool&)> OnTracked;
  std::function<void(TCustomContainer&, const TFlatPoint&)> OnTrackedObject;
  std::function<void(TCustomContainer&)> OnScaleChange;
  std::function<void(TCustomContainer&, double&)> OnValidateScale;
  std::function<void(TCustomContainer&, TFlatRect&)> OnGetFullExtent;
  std::function<void(TCustomContainer&)> OnModeChange;
  std::function<void(TCustomContainer&, const TFlatPoint&)> OnCursorPosChange;
  std::function<void(TCustomContainer&, const QString&)> OnStatusMessage;
  std::function<void(TCustomContainer&, const TFlatPoint&, QString&)> OnGetQuickInfo;
  // Length, LastLength, DeltaX, DeltaY, Azimuth, Angle.
  std::function<void(TCustomContainer&, double, double, double, double, double, double)>
      OnMeasureDistance;
  // Square, Perimeter, LastLength, DeltaX, DeltaY, Azimuth, Angle.
  std::function<void(TCustomContainer&, double, double, double, double, double, double, double)>
      OnMeasureSquare;
  std::function<void(TCustomContainer&, QPainter&, const TRect&)> OnBeforeContentDraw;
  std::function<void(TCustomContainer&, QPainter&, const TRect&)> OnAfterContentDraw;
  std::function<void(TCustomContainer&)> OnBeforePaint;
  std::function<void(TCustomContainer&, QPainter&)> OnAfterPaint;
};

}  // namespace orvix
