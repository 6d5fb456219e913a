#include "viewer/print_commands.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWidget>

#include "viewer/application.h"
#include "viewer/map_printer.h"
#include "viewer/map_viewer.h"
#include "viewer/texts.h"

namespace orvix {

TPrintCommands::TPrintCommands(TMapViewer& Viewer, QWidget& Owner)
    : QObject(&Owner), FViewer(Viewer), FOwner(Owner) {
  SetupDialog = [this](QPrinter& Printer) {
    QPrintDialog dialog(&Printer, &FOwner);
    return dialog.exec() == QDialog::Accepted;
  };
}

TPrintCommands::~TPrintCommands() = default;

QPrinter& TPrintCommands::Printer() {
  // Made on first use: looking for the system's printers takes a moment.
  if (!FPrinter) FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *FPrinter;
}

void TPrintCommands::PrintExecute() {
  if (SetupDialog && SetupDialog(Printer())) FViewer.PrintMap(Printer());
}

void TPrintCommands::PrintPreviewExecute() {
  QPrintPreviewDialog preview(&Printer(), &FOwner);
  preview.setWindowTitle(QString::fromUtf8(texts::PrintPreviewCaption));
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* Target) {
    TPrintJob job = PrintJobOf(FViewer);
    // The preview asks for pages from inside its own event handling; it is
    // not to be re-entered.
    job.ProcessEvents = nullptr;
    try {
      PrintMapPage(*Target, job);
    } catch (...) {
      ShowException(std::current_exception());
    }
  });
  preview.exec();
}

}  // namespace orvix
