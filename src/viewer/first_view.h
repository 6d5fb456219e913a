#pragma once
// The first view shows the whole map in the map area's final size. A window
// just shown is still resized by the window manager (maximised, its caption
// and frame added) and laid out again; so until the user does something in
// the program (presses a button or a key, turns the wheel) or the view
// changes otherwise, each new size of the map area fits the whole map anew.
// The view history starts with the fitted view.

#include <QObject>

#include "container/container_view.h"
#include "geometry/flat_types.h"

namespace orvix {

class TMapViewer;

class TFirstViewFit : public QObject {
  Q_OBJECT
public:
  explicit TFirstViewFit(TMapViewer& viewer);

  // Fits the whole map (Mode as for ZoomToFullExtent) and follows the size.
  void Start(TZoomMode mode);
  // Whether sizes are still followed.
  bool Following() const { return FFollowing; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Fit(TZoomMode mode);
  void Stop();
  bool ViewIsTheFit() const;

  TMapViewer& FViewer;
  bool FFollowing = false;
  bool FQueued = false;
  TFlatPoint FOrigin;
  double FScale = 0;
};

}  // namespace orvix
