// The keys the control answers itself once no mode has claimed them.

#include <Qt>

#include "container/custom_container.h"

namespace orvix {
namespace {

// Share of the window an arrow key pans by; with Shift a whole page.
constexpr double kArrowShare = 0.1;

}  // namespace

bool TCustomContainer::IsNavigationKey(int key, TShiftState shift) {
  if (shift & ssCtrl) return false;
  if (shift & ssAlt) return key == Qt::Key_Left || key == Qt::Key_Right;
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Plus:
    case Qt::Key_Equal:
    case Qt::Key_Minus:
    case Qt::Key_Home: return true;
    default: return false;
  }
}

bool TCustomContainer::NavigationKey(int key, TShiftState shift) {
  if (!IsNavigationKey(key, shift)) return false;
  const bool alt = shift & ssAlt, shifted = shift & ssShift;
  if (alt) {
    if (key == Qt::Key_Left) PreviousView();
    else NextView();
    return true;
  }
  int dx = 0, dy = 0;
  const double share = shifted ? 1.0 : kArrowShare;
  switch (key) {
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
