// The container's side of object information and measuring: the hooks the
// quick-info and measuring modes call, and the events they fire.
#include "container/custom_container.h"

namespace orvix {

bool TCustomContainer::GetQuickInfo(const TFlatPoint&, QString& Text) {
  Text.clear();
  return false;
}

void TCustomContainer::DoGetQuickInfo(const TFlatPoint& FlatPos, QString& QuickInfo) {
  if (OnGetQuickInfo) OnGetQuickInfo(*this, FlatPos, QuickInfo);
}

void TCustomContainer::DoMeasureDistance(double Length, double LastLength, double DeltaX,
                                         double DeltaY, double Azimuth, double Angle) {
  if (OnMeasureDistance) OnMeasureDistance(*this, Length, LastLength, DeltaX, DeltaY, Azimuth, Angle);
}

void TCustomContainer::DoMeasureSquare(double Square, double Perimeter, double LastLength,
                                       double DeltaX, double DeltaY, double Azimuth, double Angle) {
  if (OnMeasureSquare)
    OnMeasureSquare(*this, Square, Perimeter, LastLength, DeltaX, DeltaY, Azimuth, Angle);
}

}  // namespace orvix
