#include "viewer/first_view.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include "geometry/tolerance.h"
#include "viewer/map_viewer.h"

namespace orvix {

TFirstViewFit::TFirstViewFit(TMapViewer& viewer) : QObject(&viewer), FViewer(viewer) {}

void TFirstViewFit::Start(TZoomMode mode) {
  // Input anywhere ends the following: the filter watches the whole program
  // while it lasts.
  if (!FFollowing) QCoreApplication::instance()->installEventFilter(this);
  FFollowing = true;
  Fit(mode);
}

void TFirstViewFit::Stop() {
  FFollowing = false;
  QCoreApplication::instance()->removeEventFilter(this);
}

void TFirstViewFit::Fit(TZoomMode mode) {
  FViewer.ZoomToFullExtent(mode);
  // The history starts at the map: the views before the fit (the control's
  // initial one, the fits for sizes the window passed through) were never
  // the user's.
  FViewer.ClearHistory();
  FOrigin = FViewer.ViewOrigin();
  FScale = FViewer.ViewScale();
}

bool TFirstViewFit::ViewIsTheFit() const {
  return SameValue(FViewer.ViewScale(), FScale) && SameValue(FViewer.ViewOrigin().X, FOrigin.X) &&
         SameValue(FViewer.ViewOrigin().Y, FOrigin.Y);
}

bool TFirstViewFit::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress || type == QEvent::Wheel) {
    Stop();
  } else if (FFollowing && type == QEvent::Resize && watched == FViewer.viewport() && !FQueued) {
    // After the control has taken its new size itself; several resizes in a
    // row give one fit.
    FQueued = true;
    QTimer::singleShot(0, this, [this] {
      FQueued = false;
      if (!FFollowing) return;
      if (ViewIsTheFit())
        Fit(TZoomMode::zmNone);
      else
        Stop();
    });
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace orvix
