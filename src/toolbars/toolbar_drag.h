#pragma once
// One drag of a toolbar with the mouse. A docked toolbar shows an outline of
// where it would go and moves there on release; a floating window follows the
// pointer. Released over a control bar that takes it, the toolbar docks;
// anywhere else it floats.

#include <memory>

#include <QPoint>
#include <QPointer>

class QRubberBand;

namespace orvix {

class TDockControlBar;
class TDockableToolbar;

class TToolbarDrag {
public:
  // Offset is the press point relative to the toolbar's top-left corner.
  TToolbarDrag(TDockableToolbar* toolbar, const QPoint& globalPress, const QPoint& offset);
  ~TToolbarDrag();

  void Move(const QPoint& global);
  void Drop(const QPoint& global);
  bool Started() const { return FStarted; }

private:
  // The screen rectangle the toolbar would take if dropped at a point, and whether it docks there.
  QRect Target(const QPoint& global, bool& docks) const;
  QPoint DockPlace(TDockControlBar* bar, const QPoint& global) const;

  QPointer<TDockableToolbar> FToolbar;
  QPoint FPress;
  QPoint FOffset;
  bool FStarted = false;
  std::unique_ptr<QRubberBand> FOutline;
};

}  // namespace orvix
