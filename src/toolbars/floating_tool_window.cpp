#include "toolbars/floating_tool_window.h"

#include <algorithm>

#include <QContextMenuEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <qdrawutil.h>

#include "toolbars/dockable_toolbar.h"
#include "toolbars/toolbar_drag.h"
#include "toolbars/toolbars_menu.h"

namespace orvix {
namespace {

// Room for the caption text beside the close button.
constexpr int MinimumCaptionWidth = 48;

}  // namespace

TFloatingToolWindow::TFloatingToolWindow(TDockableToolbar* Toolbar)
    : QWidget(Toolbar->Owner(), Qt::Tool | Qt::FramelessWindowHint), FToolbar(Toolbar) {
  setObjectName(Toolbar->objectName() + QStringLiteral("_Floating"));
  setWindowTitle(Toolbar->Caption());
  setAttribute(Qt::WA_ShowWithoutActivating);
  Toolbar->installEventFilter(this);
  if (Toolbar->Owner()) Toolbar->Owner()->installEventFilter(this);
}

TFloatingToolWindow::~TFloatingToolWindow() = default;

TDockableToolbar* TFloatingToolWindow::Toolbar() const { return qobject_cast<TDockableToolbar*>(FToolbar.data()); }

bool TFloatingToolWindow::Hosting() const { return FToolbar && FToolbar->parentWidget() == this; }

void TFloatingToolWindow::Host() {
  const bool shown = !FToolbar->isHidden();
  FToolbar->setParent(this);
  FToolbar->move(ToolbarOffset());
  if (shown) FToolbar->show();
}

void TFloatingToolWindow::FitToolbar() {
  if (!Hosting()) return;
  FToolbar->resize(Toolbar()->PreferredWidth(), TDockableToolbar::ButtonHeight);
  const int width = std::max(FToolbar->width(), MinimumCaptionWidth) + 2 * Frame;
  setFixedSize(width, Frame + CaptionHeight + FToolbar->height() + Frame);
  update();
}

// Before its window is on screen a floating toolbar waits for it, so that it
// comes up above it rather than below.
void TFloatingToolWindow::ShowInactive() {
  const QWidget* owner = parentWidget();
  if (isVisible() || (owner && !owner->isVisible())) return;
  show();
  raise();
}

bool TFloatingToolWindow::eventFilter(QObject* Watched, QEvent* Event) {
  // The window comes and goes with the toolbar it holds.
  if (Watched == FToolbar && Hosting()) {
    if (Event->type() == QEvent::HideToParent) hide();
    if (Event->type() == QEvent::ShowToParent) ShowInactive();
  }
  // It comes up with its window and stays above it, also where the window
  // manager stacks a clicked or activated window over its tool windows.
  QWidget* owner = parentWidget();
  if (owner && Watched == owner && Event->type() == QEvent::Show) {
    if (QWindow* handle = owner->windowHandle()) handle->installEventFilter(this);
    if (Hosting() && !FToolbar->isHidden()) ShowInactive();
  }
  const bool ownerPressed = owner && Watched == owner->windowHandle() && Event->type() == QEvent::MouseButtonPress;
  const bool ownerActivated = Watched == owner && Event->type() == QEvent::WindowActivate;
  if ((ownerPressed || ownerActivated) && isVisible()) raise();
  return QWidget::eventFilter(Watched, Event);
}

QRect TFloatingToolWindow::CloseButtonRect() const {
  return QRect(width() - Frame - CaptionHeight, Frame, CaptionHeight, CaptionHeight);
}

void TFloatingToolWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  qDrawWinPanel(&painter, rect(), palette(), false);
  const QRect caption(Frame, Frame, width() - 2 * Frame, CaptionHeight);
  painter.fillRect(caption, palette().color(QPalette::Highlight));
  painter.setPen(palette().color(QPalette::HighlightedText));
  QFont font = painter.font();
  font.setBold(true);
  font.setPixelSize(CaptionHeight - 3);
  painter.setFont(font);
  // A caption wider than a small toolbar ends in "…" rather than mid-letter.
  const QRect text = caption.adjusted(3, 0, -CaptionHeight, 0);
  painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                   painter.fontMetrics().elidedText(windowTitle(), Qt::ElideRight, text.width()));
  // A cross for the close button.
  const QRect cross = CloseButtonRect().adjusted(4, 4, -4, -4);
  painter.setPen(QPen(palette().color(QPalette::HighlightedText), 1.5));
  painter.drawLine(cross.topLeft(), cross.bottomRight());
  painter.drawLine(cross.topRight(), cross.bottomLeft());
}

void TFloatingToolWindow::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton || !Hosting()) return QWidget::mousePressEvent(Event);
  const QPoint point = Event->position().toPoint();
  if (CloseButtonRect().contains(point)) return;
  if (point.y() < Frame + CaptionHeight)
    FDrag = std::make_unique<TToolbarDrag>(Toolbar(), Event->globalPosition().toPoint(), point - ToolbarOffset());
}

void TFloatingToolWindow::mouseMoveEvent(QMouseEvent* Event) {
  if (FDrag) FDrag->Move(Event->globalPosition().toPoint());
}

void TFloatingToolWindow::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) return;
  if (FDrag) {
    std::unique_ptr<TToolbarDrag> drag = std::move(FDrag);
    drag->Drop(Event->globalPosition().toPoint());
    return;
  }
  // Closing the window hides the toolbar; the toolbars menu shows it again.
  if (Hosting() && CloseButtonRect().contains(Event->position().toPoint())) FToolbar->hide();
}

void TFloatingToolWindow::contextMenuEvent(QContextMenuEvent* Event) {
  if (Hosting() && Toolbar()->PopupMenu) ShowToolbarPopup(Toolbar()->PopupMenu, Toolbar(), Event->globalPos());
}

}  // namespace orvix
