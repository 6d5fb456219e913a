#include "container/transformator.h"

#include "container/view_source.h"
#include "geometry/flat_rect.h"
#include "geometry/tolerance.h"
#include "container/texts.h"

namespace orvix {
namespace {

const TViewSource& Checked(const TViewSource* Container) {
  if (!Container) throw ETransformatorError(container_texts::BadTransformatorParams);
  return *Container;
}

}  // namespace

bool TCoordinateTransformator::AllStepsLinear() const {
  std::vector<const TTransformationStep*> steps;
  GetSteps(steps);
  for (const TTransformationStep* s : steps)
    if (!s->IsLinear()) return false;
  return true;
}

double TCoordinateTransformator::TransformAngle(const TFlatPoint& P, double Angle) const {
  std::vector<const TTransformationStep*> steps;
  GetSteps(steps);
  const bool linear = AllStepsLinear();
  TFlatPoint point = P;
  for (const TTransformationStep* s : steps) {
    Angle = s->ForwardAngle(point, Angle);
    // Linear steps turn every point alike; only others need the true point.
    if (!linear) {
      TFlatPoint next;
      s->Forward(std::span<const TFlatPoint>(&point, 1), std::span<TFlatPoint>(&next, 1));
      point = next;
    }
  }
  return Angle;
}

TContainerTransformator::TContainerTransformator(const TViewSource* Container, const void* Item)
    : FContainer(Checked(Container)), FItem(Item), FAxesStep(*Container) {}

TFlatPoint TContainerTransformator::GetOrigin() const { return FContainer.ViewOrigin(); }
double TContainerTransformator::GetScale() const { return FContainer.ViewScale(); }
double TContainerTransformator::GetSizeFactor() const { return FContainer.SizeFactor(); }

TRect TContainerTransformator::GetClipRect() const {
  const TRect& dirty = FContainer.DirtyRect();
  return IsPixelRectEmpty(dirty) ? FContainer.ClientRect() : dirty;
}

void TContainerTransformator::GetSteps(std::vector<const TTransformationStep*>& Steps) const {
  Steps.clear();
  if (FContainer.GetSystemAxes() == TSystemAxes::saXright_Yup &&
      IsZero(FContainer.GetSystemAxesRotation()))
    return;
  Steps.push_back(&FAxesStep);
}

}  // namespace orvix
