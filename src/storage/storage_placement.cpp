// The placement part of the storage: the values "Flags", "ShowCmd",
// "MinMaxPos" and "NormPos" mapped onto Qt's normal geometry and window state.

#include "storage/storage.h"

#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace orvix {

namespace {

const QString kFlags = QStringLiteral("Flags");
const QString kShowCmd = QStringLiteral("ShowCmd");
const QString kMinMaxPos = QStringLiteral("MinMaxPos");
const QString kNormPos = QStringLiteral("NormPos");

QList<QRect> AvailableScreenAreas() {
  QList<QRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) areas << screen->availableGeometry();
  return areas;
}

bool IsFixedSize(const QWidget& window) { return window.minimumSize() == window.maximumSize(); }

QWidget* MainForm() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(widget)) return widget;
  return nullptr;
}

}  // namespace

void TStorage::SavePlacement(QWidget& window) {
  TWindowPlacement placement;
  const Qt::WindowStates state = window.windowState();
  if (state & Qt::WindowMinimized) {
    placement.ShowCmd = static_cast<int>(TShowCmd::ShowMinimized);
    if (state & Qt::WindowMaximized) placement.Flags |= kRestoreToMaximizedFlag;
  } else if (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
    placement.ShowCmd = static_cast<int>(TShowCmd::ShowMaximized);
  }
  const QRect normal = window.normalGeometry();
  placement.NormPos = RectEdges(normal.isValid() ? normal : window.geometry());
  const QString section = GetSectionName();
  WriteStorageInteger(section, kFlags, placement.Flags);
  WriteStorageInteger(section, kShowCmd, placement.ShowCmd);
  WriteStorageString(section, kMinMaxPos, FormatFourNumbers(placement.MinMaxPos));
  WriteStorageString(section, kNormPos, FormatFourNumbers(placement.NormPos));
}

void TStorage::RestorePlacement(QWidget& window) {
  if (Options & TStorageOption::soPosition) {
    if (!RestorePosition(window) && OnGetDefaultWindowPos) RestoreDefaultPosition(window);
  }
  if (Options & TStorageOption::soState) RestoreWindowState(window);
  window.update();
  QTimer::singleShot(0, this, &TStorage::KeepFrameInWorkArea);
}

bool TStorage::RestorePosition(QWidget& window) {
  const QString section = GetSectionName();
  if (ReadStorageString(section, kMinMaxPos, {}).isEmpty()) return false;
  const QString normPos = ReadStorageString(section, kNormPos, {});
  if (normPos.isEmpty()) return false;
  TWindowPlacement placement;
  placement.NormPos = ParseFourNumbers(normPos);
  QRect rect = NormalRect(placement);
  if (IsFixedSize(window)) rect.setSize(window.size());
  // A rectangle of no width or height is damage, not a placement.
  if (rect.width() <= 0 || rect.height() <= 0) return false;
  ApplyNormalRect(window, BringOntoScreens(rect, AvailableScreenAreas()));
  return true;
}

void TStorage::ApplyNormalRect(QWidget& window, const QRect& rect) {
  window.setGeometry(rect);
  FAppliedNormal = rect;
}

// A rectangle given before the window had its frame may put the frame's title
// bar outside the work area (the default rectangle is the whole work area).
// Once the window shows in the normal state with a known frame at the given
// rectangle, the frame is moved (and shrunk) inside the work area.
void TStorage::KeepFrameInWorkArea() {
  QWidget* window = Window();
  if (!window || FAppliedNormal.isNull() || !window->isVisible()) return;
  if (window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  const QRect client = window->geometry();
  const QRect frame = window->frameGeometry();
  // Not yet the given size (or no longer), or a frame not known yet: wait. The
  // position may differ: window systems place the frame or the client there.
  if (client.size() != FAppliedNormal.size() || frame == client || !window->screen()) return;
  FAppliedNormal = {};
  const QRect area = window->screen()->availableGeometry();
  if (area.contains(frame)) return;
  const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                         frame.bottom() - client.bottom());
  window->setGeometry(FitInto(frame, area).marginsRemoved(margins));
}

QRect TStorage::DefaultReference(const QWidget& window) const {
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  const QRect desktop = screen ? screen->geometry() : QRect();
  switch (ReferenceOf(DefaultWindowPos)) {
    case TDefaultWindowReference::LastForm:
      if (const QWidget* active = QApplication::activeWindow()) return active->frameGeometry();
      [[fallthrough]];
    case TDefaultWindowReference::MainForm:
      if (const QWidget* main = MainForm()) return main->frameGeometry();
      return desktop;
    case TDefaultWindowReference::Desktop:
      return desktop;
    case TDefaultWindowReference::WorkArea:
      return screen ? screen->availableGeometry() : QRect();
  }
  return desktop;
}

void TStorage::RestoreDefaultPosition(QWidget& window) {
  QRect rect = DefaultWindowRect(DefaultWindowPos, DefaultReference(window), window.width(), window.height());
  OnGetDefaultWindowPos(*this, rect);
  ApplyNormalRect(window, rect);
}

void TStorage::RestoreWindowState(QWidget& window) {
  const int showCmd = ReadStorageInteger(GetSectionName(), kShowCmd, -1);
  Qt::WindowState state = Qt::WindowNoState;
  if (showCmd == -1 && OnGetDefaultWindowState)
    OnGetDefaultWindowState(*this, state);
  else if (showCmd == static_cast<int>(TShowCmd::ShowMinimized) || showCmd == static_cast<int>(TShowCmd::Minimize))
    state = Qt::WindowMinimized;
  else if (showCmd == static_cast<int>(TShowCmd::ShowMaximized))
    state = Qt::WindowMaximized;
  window.setWindowState(state);
}

}  // namespace orvix
