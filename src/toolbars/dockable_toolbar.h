#pragma once
// TDockableToolbar: a flat toolbar of buttons that docks in its window's
// control bar or floats in a small tool window of its own.

#include <memory>
#include <vector>

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include "toolbars/floating_tool_window.h"

class QAction;

namespace orvix {

class TDockControlBar;
class TToolbarDrag;

// Whether pressing on the toolbar itself starts dragging it; the grip of its
// band in the control bar and the caption of its floating window always do.
enum class TDragMode { Manual, Automatic };

class TDockableToolbar : public QWidget {
  Q_OBJECT
public:
  static constexpr int kButtonWidth = 23;
  static constexpr int kButtonHeight = 22;
  static constexpr int kSeparatorWidth = 8;
  // The smallest width of a toolbar, also with no button shown.
  static constexpr int kMinimumWidth = 20;

  // Owner is the window whose toolbar this is; it decides where the toolbar docks.
  TDockableToolbar(QWidget* owner, const QString& name, const QString& caption);
  ~TDockableToolbar() override;

  QWidget* Owner() const { return FOwner; }
  QString Caption() const { return windowTitle(); }
  // Creation order among all toolbars: the order of the window's components.
  quint64 Sequence() const { return FSequence; }

  // A flat button of the action (a check button when the action is checkable).
  void AddButton(QAction* action);
  void AddSeparator();
  // The button of the action; null when the toolbar has none for it.
  QWidget* WidgetForAction(const QAction* action) const;
  // The greatest right edge among the shown child controls (0 when none).
  int ButtonsRight() const;
  // The width the toolbar takes outside the control bar.
  int PreferredWidth() const;

  bool Floating() const;
  TFloatingToolWindow* FloatingWindow() const;
  // Floats into a tool window whose top-left corner is at the rectangle's.
  void ManualFloat(const QRect& screenRect);
  // Docks into the bar at the toolbar's present place there.
  void ManualDock(TDockControlBar* bar);
  // Docked: the place in the control bar; floating: its window's screen place.
  QPoint LayoutPosition() const;
  void SetLayoutPosition(const QPoint& position);
  // The toolbar's own enabled flag, whatever its parents say.
  bool EnabledFlag() const { return !testAttribute(Qt::WA_ForceDisabled); }

  TDragMode DragMode = TDragMode::Automatic;
  // Opened by a right click on the toolbar; kept when it floats.
  QPointer<QMenu> PopupMenu;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  void AddItem(QWidget* item);
  // Places the shown items left to right and tells the holder of the toolbar.
  void Relayout();

  QWidget* FOwner;
  quint64 FSequence;
  std::vector<QPointer<QWidget>> FItems;
  // Held as a plain widget: it may be part-destroyed when this toolbar goes.
  QPointer<QWidget> FFloatingWindow;
  std::unique_ptr<TToolbarDrag> FDrag;
};

// The window's toolbars in the order of its components, docked and floating.
std::vector<TDockableToolbar*> OwnedToolbars(const QWidget* owner);

}  // namespace orvix
