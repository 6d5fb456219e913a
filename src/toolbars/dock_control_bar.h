#pragma once
// TDockControlBar: the band area at the top of a window that holds its
// toolbars in rows and docks only the window's own dockable toolbars.

#include <functional>
#include <memory>

#include <QMargins>
#include <QMenu>
#include <QPointer>
#include <QWidget>

namespace orvix {

class TDockableToolbar;
class TToolbarDrag;

enum class TDragState { Enter, Leave, Move };

class TDockControlBar : public QWidget {
  Q_OBJECT
public:
  // Width of the grip left of each band's control and the band's space right of it.
  static constexpr int kGripWidth = 11;
  static constexpr int kBandEndGap = 2;
  static constexpr int kRowHeight = 26;
  static constexpr int kBandTop = 2;
  // How far above and below the bar a dragged toolbar still docks.
  static constexpr int kDockMargin = 10;

  using TBandInfoEvent = std::function<void(TDockControlBar& sender, QWidget* control, QMargins& insets,
                                            int& preferredSize, int& rowCount)>;

  // Owner is the window the bar belongs to (its toolbars dock here).
  explicit TDockControlBar(QWidget* owner, QWidget* parent = nullptr);
  ~TDockControlBar() override;

  QWidget* Owner() const { return FOwner; }

  // Accept is true exactly for a dockable toolbar of the bar's own window.
  virtual void DoDockOver(QWidget* source, int x, int y, TDragState state, bool& accept);
  // The band query: the event first, then (outside ApplyLayout) the width of
  // the control's shown children, at least 20.
  virtual void GetControlInfo(QWidget* control, QMargins& insets, int& preferredSize, int& rowCount);

  // Arranges the shown bands into rows: rows from their tops, bands in a row
  // from their lefts without overlap; with AutoSize the bar fits the rows.
  void StickControls();
  // Re-arranges unless alignment is disabled.
  void Realign();
  void DisableAlign() { ++FAlignDisabled; }
  void EnableAlign();
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  // Sets the bar's height (kept while AutoSize is off).
  void SetBarHeight(int height);

  // The bar's global area in which a dragged toolbar docks.
  QRect DockZone() const;
  // The bar that would take the toolbar dropped at a global point, or null.
  static TDockControlBar* DockTargetAt(TDockableToolbar* toolbar, const QPoint& global);

  // How many ApplyLayout runs are in progress on the bar.
  int ArrangeCount = 0;
  TBandInfoEvent OnBandInfo;
  // The toolbar set (a TDocToolbars) attached to the bar.
  QPointer<QObject> ToolbarSet;
  QPointer<QMenu> PopupMenu;

protected:
  virtual void DoBandInfo(QWidget* control, QMargins& insets, int& preferredSize, int& rowCount);
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  TDockableToolbar* GripAt(const QPoint& point) const;
  int BandWidth(QWidget* control);

  QWidget* FOwner;
  int FAlignDisabled = 0;
  bool FAutoSize = true;
  bool FArranging = false;
  std::unique_ptr<TToolbarDrag> FDrag;
};

}  // namespace orvix
