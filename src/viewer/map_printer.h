#pragma once
// Printing what the map window shows on one page of a printer (the page
// itself is drawn by map_page.h).

#include "viewer/map_page.h"

class QPrinter;

namespace orvix {

class TMapViewer;

// The job for what the control shows now.
TPrintJob PrintJobOf(TMapViewer& viewer);

// Prints one page on Printer, the job named after the map title. A failure
// aborts the job (a PDF file being written is removed) and is rethrown.
void PrintMapPage(QPrinter& printer, const TPrintJob& job);

}  // namespace orvix
