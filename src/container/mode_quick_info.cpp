/*
 * A left click stores the text for the clicked point, restarts the hide timer and requests a
 * repaint, during which BeforePaint draws the bubble onto the overlay bitmap. InfoText is the
 * switch the methods share: while it is empty, painting and the timer's end do nothing. Changing
 * it does not repaint by itself, so the click and the timer request an update of the viewport.
 */
#include "container/mode_quick_info.h"

#include <QPainter>
#include <QTimer>

#include "container/custom_container.h"
#include "container/formatted_text.h"
#include "ui/application_hints.h"
#include "ui/hint_manager.h"
#include "ui/hint_painting.h"

namespace orvix {

// Ends the connection whose lambda holds this mode's pointer; the timer is still null if no click
// yielded a text.
TContainerModeQuickInfo::~TContainerModeQuickInfo() { delete HideTimer; }

void TContainerModeQuickInfo::MouseDown(TMouseButton button, TShiftState, int x, int y,
                                        bool& handled) {
  if (button != TMouseButton::mbLeft) return;
  InfoFlatPos = Container.ScreenToFlat({x, y});
  Container.GetQuickInfo(InfoFlatPos, InfoText);
  if (!InfoText.isEmpty()) {
    if (!HideTimer) {
      HideTimer = new QTimer(&Container);
      HideTimer->setSingleShot(true);
      QObject::connect(HideTimer, &QTimer::timeout, HideTimer, [this] { HideTimerFired(); });
    }
    // Restarts a running timer: the bubble stays a full pause from this click.
    HideTimer->start(TApplicationHints::Instance().HintHidePause());
    InfoPos = {x, y};
    Container.DoGetQuickInfo(InfoFlatPos, InfoText);
  }
  // Needed for an empty answer too, so that the previous bubble disappears.
  Container.viewport()->update();
  handled = true;
}

void TContainerModeQuickInfo::HideTimerFired() {
  HideTimer->stop();
  if (InfoText.isEmpty()) return;
  InfoText.clear();
  Container.viewport()->update();
}

void TContainerModeQuickInfo::Deactivate() { Container.viewport()->update(); }

void TContainerModeQuickInfo::Activate() {
  if (!InfoText.isEmpty()) Container.viewport()->update();
}

// A running timer is left alone: it finds no text and returns.
void TContainerModeQuickInfo::ScaleChanged() { InfoText.clear(); }

void TContainerModeQuickInfo::BeforePaint() {
  if (InfoText.isEmpty()) return;
  QPainter canvas(&Container.GetOverlayBitmap());
  const TRect client = Container.ClientRect();
  const QRect rect(client.Left, client.Top, client.Right - client.Left, client.Bottom - client.Top);
  const QString text = FormattedToPlainText(InfoText);
  const THintManager* manager = THintManager::Current();
  if (manager && manager->Style() == THintStyle::hsOval)
    DrawOvalHint(InfoPos.X, InfoPos.Y, text, rect, canvas);
  else
    DrawHintBox(InfoPos.X, InfoPos.Y, text, rect, canvas);
}

}  // namespace orvix
