// orvix render MAP --print -o OUT.pdf: prints a packed map as the viewer's
// print command would for a map window of the given client size showing the
// whole map or a given rectangle of it, on an A4 page turned as the window
// is (or as --orientation says), so that a printout can be made and checked
// at any scale without a window; with --screen instead, the window's picture
// itself goes into a PNG file.

#include "tools/orvix/map_input.h"
#include "tools/orvix/render_print.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPrinter>
#include <QString>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "base/file_stream.h"
#include "document/data_resource.h"
#include "document/map_crs_record.h"
#include "document/map_viewer_data.h"
#include "tools/orvix/render_options.h"
#include "tools/orvix/render_output.h"
#include "tools/orvix/render_texts.h"
#include "viewer/map_earth.h"
#include "viewer/map_printer.h"
#include "viewer/map_viewer.h"
#include "viewer/password_form.h"
#include "viewer/system_colors.h"

namespace orvix::tool {
namespace {

namespace texts = render_texts;

// A larger window is surely a typing error.
constexpr int kMaxWindowSide = 16384;

struct PrintArgs {
  TRenderFiles files;
  std::optional<std::string> password;
  TPixelSize window{1280, 800};
  std::optional<TFlatRect> view;  // none: the whole map
  bool screen = false;            // the window's picture rather than the printed page
  TPageOrientation orientation = TPageOrientation::poAuto;
};

bool TakeOrientation(const std::string& v, TPageOrientation& orientation) {
  if (v == "auto") orientation = TPageOrientation::poAuto;
  else if (v == "portrait") orientation = TPageOrientation::poPortrait;
  else if (v == "landscape") orientation = TPageOrientation::poLandscape;
  else return false;
  return true;
}

// Returns the exit status on a bad command line, nothing when `args` is complete.
std::optional<int> ParseArgs(const std::vector<std::string>& argv, PrintArgs& args) {
  const auto takePassword = [&args](const std::string& v) {
    args.password = v;
    return true;
  };
  const auto takeView = [&args](const std::string& v) {
    TFlatRect view;
    if (!TakeViewRect(v, view)) return false;
    args.view = view;
    return true;
  };
  const TRenderOption options[] = {
      {"--print", nullptr},
      {"--screen", nullptr},
      {"--window", [&](const std::string& v) { return TakePixelSize(v, kMaxWindowSide, args.window); },
       texts::kBadWindow},
      {"--password", takePassword},
      {"--view", takeView, texts::kBadView},
      {"--orientation", [&](const std::string& v) { return TakeOrientation(v, args.orientation); },
       texts::kBadOrientation},
  };
  for (const std::string& a : argv)
    if (a == "--screen") args.screen = true;
  return ParseRenderArgs(argv, options, args.files);
}

// Whether the PDF the printer wrote is complete: a write that failed on the
// way (a full disk) leaves it without its closing trailer.
bool PdfComplete(const QString& file) {
  QFile pdf(file);
  if (!pdf.open(QIODevice::ReadOnly) || pdf.size() < 16) return false;
  pdf.seek(pdf.size() - 16);
  return pdf.read(16).contains("%%EOF");
}

// The map area as the window shows it, every layer drawn completely.
int WriteView(TMapViewer& viewer, const TRenderFiles& files) {
  viewer.SetColor(ColorFromMapValue(viewer.Document()->BackgroundColor));
  viewer.ResizeBuffer();
  viewer.InvalidateAll(true, false);
  viewer.FinishRendering();
  // The bitmap may be larger than the client area it serves.
  const QSize client = viewer.viewport()->size();
  const QImage image = viewer.GetContentBitmap().copy(QRect(QPoint(0, 0), client)).convertToFormat(QImage::Format_RGB32);
  return WriteRenderOutput(files, [&image](const QString& file) { return image.save(file, "PNG"); });
}

int Print(const PrintArgs& args) {
  TMapViewer viewer;
  TMapViewerData& document = *viewer.Document();
  {
    std::unique_ptr<TStream> map = OpenMap(args.files.Input);
    document.LoadFromStream(*map);
  }
  LoadMapFullTexts(args.files.Input, document, "render");
  if (!document.Password.empty() && !(args.password && PasswordMatches(QString::fromStdString(*args.password),
                                                                      document.Password)))
    return RenderFail(1, args.password ? texts::kWrongPassword : texts::kNeedsPassword, args.files.Input.c_str());

  // The control is never shown: its client area is given the window's size
  // directly, and the whole map (or the view asked for) is fitted into it as
  // the viewer fits it, within the map's scale limits.
  viewer.viewport()->resize(args.window.Width, args.window.Height);
  if (args.view)
    viewer.ZoomToRect(*args.view, TZoomMode::zmNone);
  else
    viewer.ZoomToFullExtent(TZoomMode::zmNone);
  // The page's scale is the ellipsoid's at the map's centre where the map knows its system.
  viewer.SetEarth(TMapEarth::ForMap(ReadMapCrs(args.files.Input).Crs, document.CoordinateUnits));
  if (args.screen) return WriteView(viewer, args.files);

  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::A4));
  // As the viewer's print dialog starts: the page takes the window's shape,
  // the frame keeps off the paper's edge.
  printer.setPageOrientation(LandscapeFor(args.orientation, args.window.Width, args.window.Height)
                                 ? QPageLayout::Landscape
                                 : QPageLayout::Portrait);
  printer.setPageMargins(QMarginsF(PdfMarginMm, PdfMarginMm, PdfMarginMm, PdfMarginMm), QPageLayout::Millimeter);
  TPrintJob job = PrintJobOf(viewer);
  job.ProcessEvents = nullptr;
  return WriteRenderOutput(args.files, [&](const QString& file) {
    printer.setOutputFileName(file);
    PrintMapPage(printer, job);
    return PdfComplete(file);
  });
}

}  // namespace

int RunRenderPrint(const std::vector<std::string>& argv) {
  PrintArgs args;
  if (auto status = ParseArgs(argv, args)) return *status;
  // Widgets and printing need an application object, but no screen.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  char qtName[] = "orvix";
  char* qtArgv[] = {qtName, nullptr};
  QApplication app(qtArgc, qtArgv);
  try {
    return Print(args);
  } catch (const std::exception& e) {
    return RenderFail(1, "%s", ForConsole(e.what()).c_str());
  }
}

}  // namespace orvix::tool
