#pragma once

#include <QDialog>
#include <QPoint>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <string>

class QLabel;
class QPushButton;

namespace orvix {

// The window region that rounds the corners of a W x H borderless window.
QRegion AboutWindowRegion(QSize size);

// The about picture: product, maker and web address on a map motif.
QPixmap MakeAboutPicture(const QString& webAddress);

// A transparent clickable area over the about picture, with a hand cursor.
class TLinkArea : public QWidget {
  Q_OBJECT

public:
  TLinkArea(const QRect& geometry, QWidget* parent);
  std::function<void()> OnClick;

protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
  bool FInDoubleClick = false;  // the second press of a double click is down
};

// The borderless about window with its rounded shape; it is dragged by any
// point of its picture, and two link areas open the maker's web site.
class TMapViewerAboutForm : public QDialog {
  Q_OBJECT

public:
  explicit TMapViewerAboutForm(QWidget* owner = nullptr);

  QLabel* Image;
  TLinkArea* Logo;
  TLinkArea* LinkSite;
  QPushButton* Button1;

  // What the links do with the maker's address; by default OpenWebSite.
  std::function<void(const std::string& url)> OpenSite;

  // True when a press at this client point starts dragging the window: any
  // point outside the two link areas (left and top edges inside, right and
  // bottom outside).
  bool IsDragPoint(QPoint clientPoint) const;

  // The links' shared click handler.
  void LogoClick();

protected:
  // Applies the rounded window region.
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  bool FDragging = false;
  QPoint FDragOffset;  // pointer position minus window position while dragging
};

// Shows the about window modally over the active window.
void ShowMapViewerAbout();

}  // namespace orvix
