/*
 * Gathers what a viewer shows into a print job and draws that job as one page on a printer. The
 * job copies the view, the list of layers and the ground length, but its document, layer pointers
 * and picture callback still refer to the viewer, which must outlive it. Once painting has begun,
 * a failure removes the PDF output file before the exception leaves.
 */
#include "viewer/map_printer.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QPrinter>

#include "base/errors.h"
#include "document/full_texts.h"
#include "document/map_viewer_data.h"
#include "viewer/map_viewer.h"
#include "viewer/texts.h"

namespace orvix {

TPrintJob PrintJobOf(TMapViewer& viewer) {
  TPrintJob job;
  job.Document = viewer.Document();
  job.View = {viewer.ViewOrigin(), viewer.ViewScale(), std::max(viewer.ClientWidth(), 1),
              std::max(viewer.ClientHeight(), 1)};
  job.Ground = viewer.GroundAtViewCenter();
  // Needs job.View filled in first: the layers are picked by its scale.
  if (job.Document) job.Layers = PrintedLayers(*job.Document, job.View.Scale);
  job.Pictures = [&viewer](const TMapViewerLayer& layer) { return viewer.LayerPicture(layer); };
  job.ProcessEvents = [] { QCoreApplication::processEvents(); };
  return job;
}

void PrintMapPage(QPrinter& printer, const TPrintJob& job) {
  if (job.ProcessEvents) job.ProcessEvents();
  printer.setDocName(job.Document ? QString::fromStdString(FullTitle(*job.Document)) : QString());
  QPainter page;
  if (!page.begin(&printer)) throw EOrvixError(texts::kPrintStartFailed);
  // Nothing half-written stays under the name of a PDF file.
  auto dropFile = [&printer] {
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
      QFile::remove(printer.outputFileName());
  };
  try {
    DrawMapPage(page, QSize(printer.width(), printer.height()), job);
  } catch (...) {
    // The painter ends before the file is removed, since Windows does not delete a file that is
    // still open.
    printer.abort();
    page.end();
    dropFile();
    throw;
  }
  if (!page.end()) {
    dropFile();
    throw EOrvixError(texts::kPrintFailed);
  }
}

}  // namespace orvix
