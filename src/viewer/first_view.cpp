#include "viewer/first_view.h"

#include <QEvent>
#include <QTimer>

#include "geometry/tolerance.h"
#include "viewer/map_viewer.h"

namespace orvix {

TFirstViewFit::TFirstViewFit(TMapViewer& Viewer) : QObject(&Viewer), FViewer(Viewer) {
  FViewer.viewport()->installEventFilter(this);
}

void TFirstViewFit::Start(int Mode) {
  FFollowing = true;
  Fit(Mode);
}

void TFirstViewFit::Fit(int Mode) {
  FViewer.ZoomToFullExtent(Mode);
  FOrigin = FViewer.ViewOrigin();
  FScale = FViewer.ViewScale();
}

bool TFirstViewFit::ViewIsTheFit() const {
  return SameValue(FViewer.ViewScale(), FScale) && SameValue(FViewer.ViewOrigin().X, FOrigin.X) &&
         SameValue(FViewer.ViewOrigin().Y, FOrigin.Y);
}

bool TFirstViewFit::eventFilter(QObject* Watched, QEvent* Event) {
  if (FFollowing && Event->type() == QEvent::Resize && !FQueued) {
    // After the control has taken its new size itself; several resizes in a
    // row give one fit.
    FQueued = true;
    QTimer::singleShot(0, this, [this] {
      FQueued = false;
      if (!FFollowing) return;
      if (ViewIsTheFit())
        Fit(0);
      else
        FFollowing = false;
    });
  }
  return QObject::eventFilter(Watched, Event);
}

}  // namespace orvix
