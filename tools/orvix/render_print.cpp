// orvix render MAP --print -o OUT.pdf: prints a packed map as the viewer's
// print command would for a map window of the given client size showing the
// whole map, so that a printout can be made and checked without a window.

#include "tools/orvix/map_input.h"
#include "tools/orvix/render_print.h"

#include <QApplication>
#include <QPageSize>
#include <QPrinter>
#include <QString>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "document/data_resource.h"
#include "document/file_stream.h"
#include "document/map_viewer_data.h"
#include "tools/orvix/render_options.h"
#include "tools/orvix/render_texts.h"
#include "viewer/map_printer.h"
#include "viewer/map_viewer.h"
#include "viewer/password_form.h"

namespace orvix::tool {
namespace {

namespace texts = render_texts;

// A larger window is surely a typing error.
constexpr int kMaxWindowSide = 16384;

struct PrintArgs {
  std::string map;
  std::string output;
  std::optional<std::string> password;
  int width = 1280;
  int height = 800;
};

bool ParseWindow(const std::string& s, PrintArgs& args) {
  const std::optional<TPixelSize> size = ParsePixelSize(s, kMaxWindowSide);
  if (!size) return false;
  args.width = size->Width;
  args.height = size->Height;
  return true;
}

// Returns the exit status on a bad command line, nothing when `args` is complete.
std::optional<int> ParseArgs(const std::vector<std::string>& argv, PrintArgs& args) {
  for (std::size_t i = 0; i < argv.size(); ++i) {
    const std::string& a = argv[i];
    const bool takesValue = a == "--window" || a == "--password" || a == "-o";
    if (takesValue && i + 1 >= argv.size()) return RenderFail(2, texts::kMissingValue, a.c_str());
    if (a == "--print") {
      continue;
    } else if (a == "--window") {
      if (!ParseWindow(argv[++i], args)) return RenderFail(2, texts::kBadWindow, argv[i].c_str());
    } else if (a == "--password") {
      args.password = argv[++i];
    } else if (a == "-o") {
      args.output = argv[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      return RenderFail(2, texts::kUnknownOption, a.c_str());
    } else if (args.map.empty()) {
      args.map = a;
    } else {
      return RenderFail(2, texts::kUnknownOption, a.c_str());
    }
  }
  if (args.map.empty() || args.output.empty()) return RenderFail(2, "%s", texts::kUsage);
  return std::nullopt;
}

// The file is written beside its final name and takes that name only when
// complete, so that a failure leaves no half-written PDF behind.
std::filesystem::path PartialName(const std::string& output) {
  std::filesystem::path p(output);
  p += ".partial";
  return p;
}

int Print(const PrintArgs& args) {
  TMapViewer viewer;
  TMapViewerData& document = *viewer.Document();
  {
    std::unique_ptr<TStream> map = OpenMap(args.map);
    document.LoadFromStream(*map);
  }
  if (!document.Password.empty() && !(args.password && PasswordMatches(QString::fromStdString(*args.password),
                                                                      document.Password)))
    return RenderFail(1, args.password ? texts::kWrongPassword : texts::kNeedsPassword, args.map.c_str());

  // The control is never shown: its client area is given the window's size
  // directly, and the whole map is fitted into it as at the viewer's start.
  viewer.viewport()->resize(args.width, args.height);
  viewer.ZoomToFullExtent(TZoomMode::zmNone);

  const std::filesystem::path partial = PartialName(args.output);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setOutputFileName(QString::fromStdString(partial.string()));
  TPrintJob job = PrintJobOf(viewer);
  job.ProcessEvents = nullptr;
  PrintMapPage(printer, job);

  std::error_code error;
  std::filesystem::rename(partial, args.output, error);
  if (error) {
    std::filesystem::remove(partial, error);
    return RenderFail(1, texts::kCannotWrite, args.output.c_str());
  }
  return 0;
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
    std::error_code ignored;
    std::filesystem::remove(PartialName(args.output), ignored);
    return RenderFail(1, "%s", ForConsole(e.what()).c_str());
  }
}

}  // namespace orvix::tool
