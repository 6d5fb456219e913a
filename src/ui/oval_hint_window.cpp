/*
 * Shows one hint at a time in a frameless window that takes neither focus nor input. Activation
 * measures the text, lays out the bubble, fits it to the screen, captures what lies beneath when
 * the window is opaque, and then shows it. Painting uses the layout and capture stored by that
 * activation, but reads the manager's settings again.
 */
#include "ui/oval_hint_window.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QToolTip>

#ifdef _WIN32
#include <windows.h>
#include <mmsystem.h>
#endif

#include "ui/composited_desktop.h"
#include "ui/hint_manager.h"
#include "ui/hint_painting.h"

namespace orvix {
namespace {

// The bubble's settings when the application has no hint manager.
struct TBubbleSettings {
  int TopGap = 6;
  int ShadowSize = 4;
  const QImage* Picture = &DefaultHintImage();
  bool PlaySounds = false;
};

// The picture pointer may refer to an image inside the manager, so the result is fetched anew for
// each activation and each paint and not kept.
TBubbleSettings CurrentSettings() {
  TBubbleSettings s;
  if (const THintManager* m = THintManager::Current()) {
    s.TopGap = m->TopGap();
    s.ShadowSize = m->ShadowSize();
    s.Picture = m->ShowImage() ? &m->HintImage() : nullptr;
    s.PlaySounds = m->PlaySounds();
  }
  return s;
}

void PlayHintSound() {
#ifdef _WIN32
  // Returns at once while the sound plays, and stays silent when the alias has no sound.
  PlaySoundW(L"MenuPopup", nullptr, SND_ALIAS | SND_ASYNC | SND_NODEFAULT);
#endif
  // Other desktops have no named event sounds to play from here.
}

}  // namespace

TOvalHintWindow::TOvalHintWindow()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                           Qt::NoDropShadowWindowHint | Qt::WindowTransparentForInput),
      FTranslucent(DesktopComposites()) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TranslucentBackground, FTranslucent);
  setAttribute(Qt::WA_NoSystemBackground, !FTranslucent);
  setFont(QToolTip::font());
}

void TOvalHintWindow::ActivateHint(QRect rect, const QString& hint, const QRect& controlRect) {
  const TBubbleSettings settings = CurrentSettings();
  FText = ShortHint(hint);
  rect.translate(10, -6);
  const QScreen* screen = QGuiApplication::screenAt(rect.topLeft());
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect desk = screen ? screen->geometry() : QRect(0, 0, 1024, 768);

  const QSize text = WrappedTextSize(font(), FText, desk.width() / 3, this);
  FLayout = HintWindowLayout(text, settings.Picture ? settings.Picture->size() : QSize(), settings.TopGap,
                             settings.ShadowSize);
  const int width = FLayout.Size.width(), height = FLayout.Size.height();
  // QRect::right() is the last column inside, hence the + 1. On a screen 1920 wide, a bubble 116
  // wide at 1850 would end at 1966; with a control whose right() + 1 is 1900 it moves to 1774.
  if (desk.right() + 1 < rect.left() + width) {
    rect.moveLeft(controlRect.isValid() ? controlRect.right() + 1 - width - 10 : QCursor::pos().x());
    FLayout.TurnTailRight();
  }
  if (rect.top() + height > desk.bottom() + 1) rect.moveTop(desk.bottom() + 1 - height);
  if (rect.left() < desk.left()) rect.moveLeft(desk.left());
  const QRect bounds(rect.topLeft(), FLayout.Size);

  // The old hint must not be part of the capture.
  if (isVisible()) {
    hide();
    // Gives the hide a chance to reach the screen before the capture, while user input waits until
    // later. Other events, such as timers, can still run here.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  CaptureBackground(bounds);
  setGeometry(bounds);
  show();
  update();
  if (settings.PlaySounds) PlayHintSound();
}

void TOvalHintWindow::CaptureBackground(const QRect& screenRect) {
  // Cleared first, so that each early return leaves a null image and not the previous hint's
  // capture; paintEvent then fills with a plain colour.
  FBackground = QImage();
  if (FTranslucent) return;
  QScreen* screen = QGuiApplication::screenAt(screenRect.center());
  if (!screen) return;
  // grabWindow counts from the screen's own corner: on a screen that starts at x = 1920, a window
  // at 2000 is captured from 80.
  const QRect r = screenRect.translated(-screen->geometry().topLeft());
  FBackground = screen->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
}

void TOvalHintWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!FTranslucent) {
    // Without a capture the corners show the tooltip colour's neighbour,
    // the window's background.
    if (FBackground.isNull())
      painter.fillRect(rect(), palette().window());
    else
      painter.drawImage(rect(), FBackground);
  }
  const TBubbleSettings settings = CurrentSettings();
  PaintOvalBubble(painter, FLayout, {FText, font(), settings.Picture}, TBubblePaintOrder::HintWindow);
}

}  // namespace orvix
