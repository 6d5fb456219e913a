#pragma once
// TViewState: a container's view as numbers (the flat point at the client's
// top-left corner, the scale in pixels per flat unit, the axes mapping and
// its rotation) and the conversions between flat points and client pixels.
// Changing the view is the container's (it redraws and tells its owner).

#include "container/system_axes.h"
#include "container/view_source.h"
#include "container/viewport.h"
#include "geometry/flat_types.h"

namespace orvix {

class TViewState : public TViewSource {
public:
  const TFlatPoint& ViewOrigin() const override { return FViewOrigin; }
  double ViewScale() const override { return FViewScale; }
  TSystemAxes GetSystemAxes() const override { return FSystemAxes; }
  double GetSystemAxesRotation() const override { return FRotation; }
  double RotationCos() const override { return FRotationCos; }
  double RotationSin() const override { return FRotationSin; }

  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  TRect ClientRect() const override { return {0, 0, ClientWidth(), ClientHeight()}; }
  // The current view as a value.
  TViewport Viewport() const { return {FViewOrigin, FViewScale, ClientWidth(), ClientHeight()}; }
  TPoint FlatToScreen(const TFlatPoint& p) const override { return Viewport().FlatToScreen(p); }
  TFlatPoint ScreenToFlat(const TPoint& pixel) const override { return Viewport().ScreenToFlat(pixel); }
  TRect FlatRectToScreen(const TFlatRect& r) const { return Viewport().FlatRectToScreen(r); }
  TFlatRect ScreenRectToFlat(const TRect& r) const { return Viewport().ScreenRectToFlat(r); }
  double ScreenToFlatLength(double pixels) const { return pixels / FViewScale; }
  double FlatToScreenLength(double length) const { return length * FViewScale; }
  double ScreenToFlatArea(double pixels) const { return pixels / (FViewScale * FViewScale); }
  double FlatToScreenArea(double area) const { return area * FViewScale * FViewScale; }
  TFlatRect GetViewRect() const { return Viewport().ViewRect(); }
  TFlatPoint GetViewCenter() const { return Viewport().ViewCenter(); }

protected:
  ~TViewState() = default;

  TFlatPoint FViewOrigin{0, 0};
  double FViewScale = 1.0;
  TSystemAxes FSystemAxes = TSystemAxes::saXright_Yup;
  double FRotation = 0;
  double FRotationCos = 1;
  double FRotationSin = 0;
};

}  // namespace orvix
