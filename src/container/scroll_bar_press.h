#pragma once
// A press on one of a scroll area's bars while a modal loop owns the mouse
// (a tracking): the bar gets the press and the mouse until the left button
// is released, as if the loop were not there.

#include <QPoint>
#include <QPointer>
#include <QScrollBar>

class QAbstractScrollArea;
class QEvent;
class QMouseEvent;
class QObject;

namespace orvix {

class TScrollBarPress {
public:
  TScrollBarPress() = default;
  TScrollBarPress(const TScrollBarPress&) = delete;
  TScrollBarPress& operator=(const TScrollBarPress&) = delete;
  ~TScrollBarPress() { End(); }

  // The visible bar of Area under the screen point, or null.
  static QScrollBar* BarAt(const QAbstractScrollArea& area, QPoint global);

  // Gives Press to Bar, which keeps the mouse from now on.
  void Begin(QScrollBar& bar, const QMouseEvent& press);
  bool Active() const { return FBar != nullptr; }
  // Called with every event while active: the mouse goes to the bar, keys
  // wait. True when the event is consumed. A release of the left button
  // ends the press (Active is false afterwards).
  bool Route(QObject* watched, QEvent* event);
  // Gives the mouse back; nothing when not active.
  void End();

private:
  // Delivers a copy of Mouse to the bar at the same screen point.
  void Forward(const QMouseEvent& mouse);

  QPointer<QScrollBar> FBar;
  bool FForwarding = false;
};

}  // namespace orvix
