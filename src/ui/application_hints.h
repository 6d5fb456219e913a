#pragma once
// The application's hint machinery: when and for how long the hints of
// controls (tool buttons, menu items with tooltips, any widget with a
// tooltip) are shown, and in which window. Qt's own tooltip timing is taken
// over for the widgets it handles; item views and other widgets that answer
// tooltip events themselves keep Qt's tooltips.

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "ui/oval_hint_window.h"

class QAction;

namespace orvix {

// Which window shows the application's hints.
enum class THintWindowClass { Standard, Oval };

class TApplicationHints : public QObject {
  Q_OBJECT
public:
  // The one machinery of the application, created on first use once a
  // QApplication exists.
  static TApplicationHints& Instance();

  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool value);
  int HintPause() const { return FHintPause; }
  void SetHintPause(int value) { FHintPause = value; }
  int HintShortPause() const { return FHintShortPause; }
  void SetHintShortPause(int value) { FHintShortPause = value; }
  int HintHidePause() const { return FHintHidePause; }
  void SetHintHidePause(int value) { FHintHidePause = value; }
  THintWindowClass HintWindowClass() const { return FWindowClass; }
  // Takes effect with the next hint window: toggle ShowHint to recreate it.
  void SetHintWindowClass(THintWindowClass value) { FWindowClass = value; }

  // The control whose hint is shown or about to be shown, if any.
  QWidget* HintControl() const { return FTarget.Widget; }
  // The oval window while it exists (tests look at it).
  TOvalHintWindow* OvalWindow() const { return FOvalWindow; }
  void CancelHint();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TApplicationHints();
  ~TApplicationHints() override;

  // A hinted thing under the pointer: a widget with a tooltip, or an
  // action of a menu that shows tooltips.
  struct TTarget {
    QPointer<QWidget> Widget;
    QAction* Action = nullptr;
    QString Text;
    QRect ScreenRect;  // the control's or the menu item's, screen pixels
    bool Same(const TTarget& other) const { return Widget == other.Widget && Action == other.Action; }
  };
  static TTarget TargetAt(QWidget* under, const QPoint& globalPos);

  void PointerMoved(QWidget* under, const QPoint& globalPos);
  void ShowPending();
  void HideHint();
  void DestroyWindows();

  bool FShowHint = true;
  int FHintPause = 500;
  int FHintShortPause = 50;
  int FHintHidePause = 2500;
  THintWindowClass FWindowClass = THintWindowClass::Standard;

  TTarget FTarget;
  QPoint FPointer;           // the pointer over the control, screen pixels
  bool FShown = false;       // a hint of FTarget is on screen
  bool FSuppressed = false;  // a click or key ended the hint of FTarget
  QTimer FShowTimer, FHideTimer;
  QPointer<TOvalHintWindow> FOvalWindow;
};

}  // namespace orvix
