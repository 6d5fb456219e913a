// The keys the control answers itself once no mode has claimed them.

#include <Qt>

#include "container/custom_container.h"

namespace orvix {
namespace {

// Share of the window an arrow key pans by; with Shift a whole page.
constexpr double ArrowShare = 0.1;

}  // namespace

bool TCustomContainer::NavigationKey(int Key, TShiftState Shift) {
  const bool alt = Shift & ssAlt, shift = Shift & ssShift;
  if (Shift & ssCtrl) return false;
  if (alt) {
    if (Key == Qt::Key_Left) PreviousView();
    else if (Key == Qt::Key_Right) NextView();
    else return false;
    return true;
  }
  int dx = 0, dy = 0;
  const double share = shift ? 1.0 : ArrowShare;
  switch (Key) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Down: dy = 1; break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:  // "+" without Shift on many layouts
      ZoomInStep(std::nullopt, TZoomMode::zmAnimated, false);
      return true;
    case Qt::Key_Minus:
      ZoomOutStep(std::nullopt, TZoomMode::zmAnimated, false);
      return true;
    case Qt::Key_Home:
      ZoomToFullExtent(TZoomMode::zmAnimated);
      return true;
    default: return false;
  }
  // Screen directions, whatever the axes: the picture moves against the key.
  const TPoint centre{ClientWidth() / 2, ClientHeight() / 2};
  const TPoint moved{centre.X + static_cast<int32_t>(dx * share * ClientWidth()),
                     centre.Y + static_cast<int32_t>(dy * share * ClientHeight())};
  const TFlatPoint a = ScreenToFlat(centre), b = ScreenToFlat(moved);
  PanBy(nullptr, TZoomMode::zmNone, b.X - a.X, b.Y - a.Y);
  return true;
}

}  // namespace orvix
