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

TPrintJob PrintJobOf(TMapViewer& Viewer) {
  TPrintJob job;
  job.Document = Viewer.Document();
  job.View = {Viewer.ViewOrigin(), Viewer.ViewScale(), std::max(Viewer.ClientWidth(), 1),
              std::max(Viewer.ClientHeight(), 1)};
  job.Ground = Viewer.GroundAtViewCenter();
  if (job.Document) job.Layers = PrintedLayers(*job.Document, job.View.Scale);
  job.Pictures = [&Viewer](const TMapViewerLayer& Layer) { return Viewer.LayerPicture(Layer); };
  job.ProcessEvents = [] { QCoreApplication::processEvents(); };
  return job;
}

void PrintMapPage(QPrinter& Printer, const TPrintJob& Job) {
  if (Job.ProcessEvents) Job.ProcessEvents();
  Printer.setDocName(Job.Document ? QString::fromStdString(FullTitle(*Job.Document)) : QString());
  QPainter page;
  if (!page.begin(&Printer)) throw EOrvixError(texts::PrintStartFailed);
  // Nothing half-written stays under the name of a PDF file.
  auto dropFile = [&Printer] {
    if (Printer.outputFormat() == QPrinter::PdfFormat && !Printer.outputFileName().isEmpty())
      QFile::remove(Printer.outputFileName());
  };
  try {
    DrawMapPage(page, QSize(Printer.width(), Printer.height()), Job);
  } catch (...) {
    Printer.abort();
    page.end();
    dropFile();
    throw;
  }
  if (!page.end()) {
    dropFile();
    throw EOrvixError(texts::PrintFailed);
  }
}

}  // namespace orvix
