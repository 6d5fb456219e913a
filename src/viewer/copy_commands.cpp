/*
 * Puts map information, a position or a picture of the map on the clipboard.
 */
#include "viewer/copy_commands.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QLocale>
#include <QPixmap>

#include "viewer/map_viewer.h"

namespace orvix {

bool TCopyCommands::CopyInfo() {
  // The pointer must be over the map now; its last place there is stale.
  const QPoint at = FViewer.viewport()->mapFromGlobal(QCursor::pos());
  const TPoint last = FViewer.MouseClientPos();
  // Takes the pointer's present place if it is over the map, otherwise the viewer's last recorded
  // one; if that is outside as well, nothing is copied.
  const QPoint p = FViewer.viewport()->rect().contains(at) ? at : QPoint(last.X, last.Y);
  if (!FViewer.viewport()->rect().contains(p)) return false;
  QString text;
  if (!FViewer.GetQuickInfo(FViewer.ScreenToFlat({p.x(), p.y()}), text) || text.isEmpty()) return false;
  QGuiApplication::clipboard()->setText(text);
  return true;
}

QString TCopyCommands::PositionText(const TFlatPoint& p) {
  QLocale locale;
  // Without group separators 1234.5 reads "1234,500" in a comma locale; the semicolon keeps the
  // two numbers apart there.
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(p.X, 'f', 3) + QStringLiteral("; ") + locale.toString(p.Y, 'f', 3);
}

void TCopyCommands::CopyPosition(const TFlatPoint& p) {
  QGuiApplication::clipboard()->setText(PositionText(p));
}

void TCopyCommands::CopyMapImage() {
  // Grabs the viewport as shown, so only the visible part of the map is copied.
  QGuiApplication::clipboard()->setImage(FViewer.viewport()->grab().toImage());
}

}  // namespace orvix
