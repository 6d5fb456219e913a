#include "viewer/print_commands.h"

#include <algorithm>

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWidget>

#include "viewer/application.h"
#include "viewer/map_printer.h"
#include "viewer/map_viewer.h"
#include "viewer/texts.h"

namespace orvix {

TPrintCommands::TPrintCommands(TMapViewer& viewer, QWidget& owner)
    : QObject(&owner), FViewer(viewer), FOwner(owner) {
  SetupDialog = [this](QPrinter& printer) {
    QPrintDialog dialog(&printer, &FOwner);
    return dialog.exec() == QDialog::Accepted;
  };
}

TPrintCommands::~TPrintCommands() = default;

QPrinter& TPrintCommands::Printer() {
  // Made on first use: looking for the system's printers takes a moment.
  if (!FPrinter) FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *FPrinter;
}

// The page takes the window's shape, so that the visible area fills it; the
// user may still turn it in the dialog.
void TPrintCommands::FollowWindowShape() {
  const bool landscape = LandscapeFor(TPageOrientation::poAuto, FViewer.ClientWidth(), FViewer.ClientHeight());
  Printer().setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

// A file keeps the paper's edge free as a printer would: the frame is
// printed where printers print.
void TPrintCommands::KeepPdfMargins() {
  QPrinter& printer = Printer();
  if (printer.outputFormat() != QPrinter::PdfFormat) return;
  const QMarginsF m = printer.pageLayout().margins(QPageLayout::Millimeter);
  if (std::min({m.left(), m.top(), m.right(), m.bottom()}) < kPdfMarginMm)
    printer.setPageMargins(QMarginsF(kPdfMarginMm, kPdfMarginMm, kPdfMarginMm, kPdfMarginMm), QPageLayout::Millimeter);
}

void TPrintCommands::PrintExecute() {
  FollowWindowShape();
  if (!SetupDialog || !SetupDialog(Printer())) return;
  KeepPdfMargins();
  FViewer.PrintMap(Printer());
}

void TPrintCommands::PrintPreviewExecute() {
  FollowWindowShape();
  QPrintPreviewDialog preview(&Printer(), &FOwner);
  preview.setWindowTitle(QString::fromUtf8(texts::kPrintPreviewCaption));
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
    TPrintJob job = PrintJobOf(FViewer);
    // The preview asks for pages from inside its own event handling; it is
    // not to be re-entered.
    job.ProcessEvents = nullptr;
    try {
      PrintMapPage(*target, job);
    } catch (...) {
      ShowException(std::current_exception());
    }
  });
  preview.exec();
}

}  // namespace orvix
