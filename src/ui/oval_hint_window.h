#pragma once
// The window of the application's hints in the oval style: the bubble on a
// window of its own, with the tail pointing at the pointer's spot. Where the
// desktop composites windows the window is translucent outside the bubble;
// elsewhere it shows a capture of the screen under it.

#include <QImage>
#include <QString>
#include <QWidget>

#include "ui/hint_geometry.h"

namespace orvix {

class TOvalHintWindow : public QWidget {
  Q_OBJECT
public:
  TOvalHintWindow();

  // Shows Hint (its short part) for the proposed screen rectangle Rect,
  // whose top-left is where the application would put a hint. ControlRect
  // is the hinted control's (or menu item's) screen rectangle: near the
  // right screen edge the bubble goes left of it, tail to the right.
  void ActivateHint(QRect rect, const QString& hint, const QRect& controlRect);

  const TOvalHintLayout& Layout() const { return FLayout; }
  // The short part of the hint shown.
  const QString& Text() const { return FText; }
  // The screen under the window, captured at activation; null when the
  // window is translucent or the platform offers no capture.
  const QImage& Background() const { return FBackground; }
  bool Translucent() const { return FTranslucent; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void CaptureBackground(const QRect& screenRect);

  TOvalHintLayout FLayout;
  QString FText;
  QImage FBackground;
  bool FTranslucent = false;
};

}  // namespace orvix
