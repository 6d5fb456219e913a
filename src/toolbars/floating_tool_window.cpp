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
constexpr int kMinimumCaptionWidth = 48;

}  // namespace

TFloatingToolWindow::TFloatingToolWindow(TDockableToolbar* toolbar)
    : QWidget(toolbar->Owner(), Qt::Tool | Qt::FramelessWindowHint), FToolbar(toolbar) {
  setObjectName(toolbar->objectName() + QStringLiteral("_Floating"));
  setWindowTitle(toolbar->Caption());
  setAttribute(Qt::WA_ShowWithoutActivating);
  toolbar->installEventFilter(this);
  if (toolbar->Owner()) toolbar->Owner()->installEventFilter(this);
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
  FToolbar->resize(Toolbar()->PreferredWidth(), TDockableToolbar::kButtonHeight);
  const int width = std::max(FToolbar->width(), kMinimumCaptionWidth) + 2 * kFrame;
  setFixedSize(width, kFrame + kCaptionHeight + FToolbar->height() + kFrame);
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

bool TFloatingToolWindow::eventFilter(QObject* watched, QEvent* event) {
  // The window comes and goes with the toolbar it holds.
  if (watched == FToolbar && Hosting()) {
    if (event->type() == QEvent::HideToParent) hide();
    if (event->type() == QEvent::ShowToParent) ShowInactive();
  }
  // It comes up with its window and stays above it, also where the window
  // manager stacks a clicked or activated window over its tool windows.
  QWidget* owner = parentWidget();
  if (owner && watched == owner && event->type() == QEvent::Show) {
    if (QWindow* handle = owner->windowHandle()) handle->installEventFilter(this);
    if (Hosting() && !FToolbar->isHidden()) ShowInactive();
  }
  const bool ownerPressed = owner && watched == owner->windowHandle() && event->type() == QEvent::MouseButtonPress;
  const bool ownerActivated = watched == owner && event->type() == QEvent::WindowActivate;
  if ((ownerPressed || ownerActivated) && isVisible()) raise();
  return QWidget::eventFilter(watched, event);
}

QRect TFloatingToolWindow::CloseButtonRect() const {
  return QRect(width() - kFrame - kCaptionHeight, kFrame, kCaptionHeight, kCaptionHeight);
}

void TFloatingToolWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  qDrawWinPanel(&painter, rect(), palette(), false);
  const QRect caption(kFrame, kFrame, width() - 2 * kFrame, kCaptionHeight);
  painter.fillRect(caption, palette().color(QPalette::Highlight));
  painter.setPen(palette().color(QPalette::HighlightedText));
  QFont font = painter.font();
  font.setBold(true);
  font.setPixelSize(kCaptionHeight - 3);
  painter.setFont(font);
  // A caption wider than a small toolbar ends in "…" rather than mid-letter.
  const QRect text = caption.adjusted(3, 0, -kCaptionHeight, 0);
  painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                   painter.fontMetrics().elidedText(windowTitle(), Qt::ElideRight, text.width()));
  // A cross for the close button.
  const QRect cross = CloseButtonRect().adjusted(4, 4, -4, -4);
  painter.setPen(QPen(palette().color(QPalette::HighlightedText), 1.5));
  painter.drawLine(cross.topLeft(), cross.bottomRight());
  painter.drawLine(cross.topRight(), cross.bottomLeft());
}

void TFloatingToolWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !Hosting()) return QWidget::mousePressEvent(event);
  const QPoint point = event->position().toPoint();
  if (CloseButtonRect().contains(point)) return;
  if (point.y() < kFrame + kCaptionHeight)
    FDrag = std::make_unique<TToolbarDrag>(Toolbar(), event->globalPosition().toPoint(), point - ToolbarOffset());
}

void TFloatingToolWindow::mouseMoveEvent(QMouseEvent* event) {
  if (FDrag) FDrag->Move(event->globalPosition().toPoint());
}

void TFloatingToolWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (FDrag) {
    std::unique_ptr<TToolbarDrag> drag = std::move(FDrag);
    drag->Drop(event->globalPosition().toPoint());
    return;
  }
  // Closing the window hides the toolbar; the toolbars menu shows it again.
  if (Hosting() && CloseButtonRect().contains(event->position().toPoint())) FToolbar->hide();
}

void TFloatingToolWindow::contextMenuEvent(QContextMenuEvent* event) {
  if (Hosting() && Toolbar()->PopupMenu) ShowToolbarPopup(Toolbar()->PopupMenu, Toolbar(), event->globalPos());
}

}  // namespace orvix
