#pragma once
// The small tool window a floating toolbar lives in: a caption to drag it by
// (back into the control bar, too) and a button that hides the toolbar.

#include <memory>

#include <QPointer>
#include <QWidget>

namespace orvix {

class TDockableToolbar;
class TToolbarDrag;

class TFloatingToolWindow : public QWidget {
  Q_OBJECT
public:
  static constexpr int kFrame = 2;
  static constexpr int kCaptionHeight = 14;

  // A window of the toolbar's owner, hidden until the toolbar floats in it.
  explicit TFloatingToolWindow(TDockableToolbar* toolbar);
  ~TFloatingToolWindow() override;

  // The toolbar the window was made for; null once it is gone.
  TDockableToolbar* Toolbar() const;
  // Where the toolbar sits inside the window.
  static QPoint ToolbarOffset() { return {kFrame, kFrame + kCaptionHeight}; }
  // Takes the toolbar in and fits the window around it.
  void Host();
  void FitToolbar();
  // Shows the window without taking the focus from the active one.
  void ShowInactive();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  QRect CloseButtonRect() const;
  bool Hosting() const;

  QPointer<QWidget> FToolbar;
  std::unique_ptr<TToolbarDrag> FDrag;
};

}  // namespace orvix
