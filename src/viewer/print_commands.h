#pragma once
// The window's printing commands: the print dialog, then one page of the
// map; and the preview of that page before paper is spent. The page's
// orientation follows the window's shape. The printer and
// the user's choices in the dialogs are kept for the next print.

#include <functional>
#include <memory>

#include <QObject>

class QPrinter;
class QWidget;

namespace orvix {

class TMapViewer;

class TPrintCommands : public QObject {
  Q_OBJECT
public:
  TPrintCommands(TMapViewer& viewer, QWidget& owner);
  ~TPrintCommands() override;

  // The printer set-up dialog; true when the user confirmed it. Tests
  // replace it to print to a file without asking.
  std::function<bool(QPrinter&)> SetupDialog;

  // The dialog, then PrintMap when it is confirmed.
  void PrintExecute();
  // A preview window showing exactly the page PrintMap prints.
  void PrintPreviewExecute();
  QPrinter& Printer();

private:
  void FollowWindowShape();
  void KeepPdfMargins();

  TMapViewer& FViewer;
  QWidget& FOwner;
  std::unique_ptr<QPrinter> FPrinter;
};

}  // namespace orvix
