// The window's Print and print preview commands.

#include "viewer/print_commands.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "base/memory_stream.h"
#include "document/map_viewer_data.h"
#include "emf/writer/emf_writer.h"
#include "qt_test_support.h"
#include "tests/support/one_layer_map.h"
#include "tests/support/pdf_pages.h"
#include "viewer/main_window.h"
#include "viewer/map_viewer.h"

namespace orvix {
namespace {

// One visible layer: a grey square with a town's name.
std::vector<uint8_t> PackedMap() {
  // The title is given as Windows-1251 bytes and the label as UTF-16. The first test looks for
  // both in the printed text, so its strings have to change along with these.
  return test::PackedOneLayerMap({.Title = "\xCF\xE5\xF7\xE0\xF2\xFC",  // "Печать"
                                  .Label = u"Тверь",
                                  .Fill = {200, 200, 200},
                                  .Extent = {0, 100, 100, 0}});
}

TViewerStartup Startup() { return test::StartupWith(PackedMap()); }

// The command is run once with the dialog refused and once confirmed. Separate file names make a
// file left by one run unable to pass for the other's.
TEST(PrintCommandsTest, PrintAsksThePrintDialogAndPrintsOnlyWhenConfirmed) {
  TOrvixViewerForm form(Startup());
  form.resize(800, 600);
  form.show();
  form.FormShow();
  EXPECT_TRUE(form.Print->isEnabled());
  EXPECT_EQ(form.Print->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
  QTemporaryDir dir;
  for (const bool confirmed : {false, true}) {
    SCOPED_TRACE(confirmed);
    const QString file = dir.filePath(confirmed ? "yes.pdf" : "no.pdf");
    int asked = 0;
    // Replaces the real print dialog: it sets up the printer as a user would and returns whether
    // the user confirmed. It refers to locals of this pass, so each pass installs its own.
    form.PrintCommands->SetupDialog = [&](QPrinter& Printer) {
      ++asked;
      // What the dialog's print-to-file does.
      Printer.setOutputFormat(QPrinter::PdfFormat);
      Printer.setOutputFileName(file);
      return confirmed;
    };
    form.Print->trigger();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(QFile::exists(file), confirmed);
  }
  const QString text = test::PdfText(dir.filePath("yes.pdf"));
  EXPECT_TRUE(text.contains(QString::fromUtf8("Печать")));
  EXPECT_TRUE(text.contains(QString::fromUtf8("Тверь")));
}

// A wide window prints a landscape page, a tall one a portrait page; a PDF
// keeps the paper's edge free.
TEST(PrintCommandsTest, ThePageTakesTheWindowsShape) {
  // The map area decides the orientation, not the window, whose other parts take some of the room.
  // That is why the expected shape comes from the viewer's client size.
  TOrvixViewerForm form(Startup());
  form.show();
  form.FormShow();
  QTemporaryDir dir;
  for (const QSize size : {QSize(900, 500), QSize(400, 800)}) {
    form.resize(size);
    // Lets the new size reach the map viewer through the layout before the page is set up.
    QApplication::processEvents();
    QPageLayout::Orientation asked{};
    const QString file = dir.filePath("shape.pdf");
    form.PrintCommands->SetupDialog = [&](QPrinter& Printer) {
      asked = Printer.pageLayout().orientation();
      Printer.setOutputFormat(QPrinter::PdfFormat);
      Printer.setOutputFileName(file);
      Printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
      return true;
    };
    form.Print->trigger();
    const bool wide = form.MapViewer->ClientWidth() > form.MapViewer->ClientHeight();
    EXPECT_EQ(asked, wide ? QPageLayout::Landscape : QPageLayout::Portrait) << size.width();
    const QImage page = test::PdfPageImage(file, 72);
    EXPECT_EQ(page.width() > page.height(), wide);
    EXPECT_NEAR(form.PrintCommands->Printer().pageLayout().margins(QPageLayout::Millimeter).left(), 10, 0.01);
  }
}

TEST(PrintCommandsTest, ThePreviewShowsTheOnePageThatPrintingMakes) {
  TOrvixViewerForm form(Startup());
  form.resize(800, 600);
  form.show();
  form.FormShow();
  // Stays at -1 if the preview or its widget is never found, which differs from a preview with no
  // pages.
  int pages = -1;
  // Has to be set up before the trigger, which does not return while the preview is open. The
  // action runs inside the preview's own loop, and reject() ends it.
  test::WhenModalShows<QPrintPreviewDialog>([&pages](QPrintPreviewDialog* Preview) {
    Preview->resize(700, 600);
    if (auto* widget = Preview->findChild<QPrintPreviewWidget*>()) pages = widget->pageCount();
    test::SaveScreenshot(*Preview, QStringLiteral("print_preview.png"));
    Preview->reject();
  });
  form.MapPrintPreview->trigger();
  EXPECT_EQ(pages, 1);
}

}  // namespace
}  // namespace orvix
