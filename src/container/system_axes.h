#pragma once
// Orientation of model axes on the flat plane and the steps that map model
// points to flat points and back.

#include <cstdint>
#include <span>

#include "geometry/flat_types.h"

namespace orvix {

// Direction of the model X and Y axes on the flat plane.
enum class TSystemAxes : uint8_t {
  saXright_Yup = 0,
  saXright_Ydown = 1,
  saXleft_Yup = 2,
  saXleft_Ydown = 3,
  saXup_Yright = 4,
  saXdown_Yright = 5,
  saXup_Yleft = 6,
  saXdown_Yleft = 7,
};

// Model point to flat point for one axes value (values outside 0..7 map as 0).
TFlatPoint AxesForward(TSystemAxes axes, const TFlatPoint& p);
// Flat point back to model point.
TFlatPoint AxesInverse(TSystemAxes axes, const TFlatPoint& p);

// One step between model and flat coordinates. The defaults copy.
class TTransformationStep {
public:
  virtual ~TTransformationStep() = default;
  virtual void Forward(std::span<const TFlatPoint> source, std::span<TFlatPoint> target) const;
  virtual void Inverse(std::span<const TFlatPoint> source, std::span<TFlatPoint> target) const;
  // Direction Angle at Point carried through the step (radians).
  virtual double ForwardAngle(const TFlatPoint& point, double angle) const;
  virtual double InverseAngle(const TFlatPoint& point, double angle) const;
  virtual bool IsLinear() const { return true; }
};

// Where a TSystemAxesTransformationStep reads its axes and rotation from
// (the container).
class TAxesSource {
public:
  virtual ~TAxesSource() = default;
  virtual TSystemAxes GetSystemAxes() const = 0;
  virtual double GetSystemAxesRotation() const = 0;
  virtual double RotationCos() const = 0;
  virtual double RotationSin() const = 0;
};

// The axes mapping, then a counter-clockwise rotation when it is not zero.
class TSystemAxesTransformationStep : public TTransformationStep {
public:
  explicit TSystemAxesTransformationStep(const TAxesSource& container) : FContainer(container) {}
  void Forward(std::span<const TFlatPoint> source, std::span<TFlatPoint> target) const override;
  void Inverse(std::span<const TFlatPoint> source, std::span<TFlatPoint> target) const override;

private:
  const TAxesSource& FContainer;
};

}  // namespace orvix
