#pragma once
// Descriptions of a view for components that draw into it: origin, scale,
// clipping and the steps between model and flat coordinates.

#include <vector>

#include "base/errors.h"
#include "container/system_axes.h"
#include "geometry/flat_types.h"

namespace orvix {

class TViewSource;

// Creation of a transformator without its container.
class ETransformatorError : public EOrvixError {
public:
  using EOrvixError::EOrvixError;
};

// An abstract view; the list of steps is built anew on every use.
class TCoordinateTransformator {
public:
  virtual ~TCoordinateTransformator() = default;
  virtual TFlatPoint GetOrigin() const { return {0, 0}; }
  virtual double GetScale() const { return 1; }
  virtual TRect GetClipRect() const { return {0, 0, 100, 100}; }
  virtual double GetSizeFactor() const { return 1; }
  virtual void GetSteps(std::vector<const TTransformationStep*>& /*Steps*/) const {}
  // Direction Angle at the model point P carried through all steps to flat.
  virtual double TransformAngle(const TFlatPoint& p, double angle) const;
  bool AllStepsLinear() const;
};

// The view of one container, optionally for one of its items (a layer).
class TContainerTransformator : public TCoordinateTransformator {
public:
  // Throws ETransformatorError when Container is null.
  explicit TContainerTransformator(const TViewSource* container, const void* item = nullptr);
  TFlatPoint GetOrigin() const override;
  double GetScale() const override;
  // The container's pending dirty rectangle, else its client rectangle.
  TRect GetClipRect() const override;
  double GetSizeFactor() const override;
  void GetSteps(std::vector<const TTransformationStep*>& steps) const override;
  const void* Item() const { return FItem; }

private:
  const TViewSource& FContainer;
  const void* FItem;
  TSystemAxesTransformationStep FAxesStep;
};

}  // namespace orvix
