#include "container/transformator.h"

#include "container/view_source.h"
#include "geometry/flat_rect.h"
#include "geometry/tolerance.h"
#include "container/texts.h"

namespace orvix {
namespace {

const TViewSource& Checked(const TViewSource* container) {
  if (!container) throw ETransformatorError(container_texts::kBadTransformatorParams);
  return *container;
}

}  // namespace

bool TCoordinateTransformator::AllStepsLinear() const {
  std::vector<const TTransformationStep*> steps;
  GetSteps(steps);
  for (const TTransformationStep* s : steps)
    if (!s->IsLinear()) return false;
  return true;
}

double TCoordinateTransformator::TransformAngle(const TFlatPoint& p, double angle) const {
  std::vector<const TTransformationStep*> steps;
  GetSteps(steps);
  const bool linear = AllStepsLinear();
  TFlatPoint point = p;
  for (const TTransformationStep* s : steps) {
    angle = s->ForwardAngle(point, angle);
    // Linear steps turn every point alike; only others need the true point.
    if (!linear) {
      TFlatPoint next;
      s->Forward(std::span<const TFlatPoint>(&point, 1), std::span<TFlatPoint>(&next, 1));
      point = next;
    }
  }
  return angle;
}

TContainerTransformator::TContainerTransformator(const TViewSource* container, const void* item)
    : FContainer(Checked(container)), FItem(item), FAxesStep(*container) {}

TFlatPoint TContainerTransformator::GetOrigin() const { return FContainer.ViewOrigin(); }
double TContainerTransformator::GetScale() const { return FContainer.ViewScale(); }
double TContainerTransformator::GetSizeFactor() const { return FContainer.SizeFactor(); }

TRect TContainerTransformator::GetClipRect() const {
  const TRect& dirty = FContainer.DirtyRect();
  return IsPixelRectEmpty(dirty) ? FContainer.ClientRect() : dirty;
}

void TContainerTransformator::GetSteps(std::vector<const TTransformationStep*>& steps) const {
  steps.clear();
  if (FContainer.GetSystemAxes() == TSystemAxes::saXright_Yup &&
      IsZero(FContainer.GetSystemAxesRotation()))
    return;
  steps.push_back(&FAxesStep);
}

}  // namespace orvix
