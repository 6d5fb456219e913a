// orvix render MAP --print -o OUT.pdf: prints a packed map as the viewer's
// print command would for a map window of the given client size showing the
// whole map, so that a printout can be made and checked without a window.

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

template <class... A>
int Fail(int status, const char* format, A... args) {
  std::fputs("orvix render: ", stderr);
  std::fprintf(stderr, format, args...);
  std::fputc('\n', stderr);
  return status;
}

std::optional<int> ParseSide(const std::string& s) {
  if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const int v = std::stoi(s);
  if (v < 1 || v > kMaxWindowSide) return std::nullopt;
  return v;
}

bool ParseWindow(const std::string& s, PrintArgs& args) {
  const auto x = s.find_first_of("xX");
  if (x == std::string::npos) return false;
  const auto w = ParseSide(s.substr(0, x));
  const auto h = ParseSide(s.substr(x + 1));
  if (!w || !h) return false;
  args.width = *w;
  args.height = *h;
  return true;
}

// Returns the exit status on a bad command line, nothing when `args` is complete.
std::optional<int> ParseArgs(const std::vector<std::string>& argv, PrintArgs& args) {
  for (std::size_t i = 0; i < argv.size(); ++i) {
    const std::string& a = argv[i];
    const bool takesValue = a == "--window" || a == "--password" || a == "-o";
    if (takesValue && i + 1 >= argv.size()) return Fail(2, texts::kMissingValue, a.c_str());
    if (a == "--print") {
      continue;
    } else if (a == "--window") {
      if (!ParseWindow(argv[++i], args)) return Fail(2, texts::kBadWindow, argv[i].c_str());
    } else if (a == "--password") {
      args.password = argv[++i];
    } else if (a == "-o") {
      args.output = argv[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      return Fail(2, texts::kUnknownOption, a.c_str());
    } else if (args.map.empty()) {
      args.map = a;
    } else {
      return Fail(2, texts::kUnknownOption, a.c_str());
    }
  }
  if (args.map.empty() || args.output.empty()) return Fail(2, "%s", texts::kUsage);
  return std::nullopt;
}

// A packed viewer carries the map as a resource; anything else is taken to
// be a bare map stream.
std::unique_ptr<TStream> OpenMap(const std::string& file) {
  if (auto resource = OpenDataResource(file, ViewerDataResourceName)) return resource;
  return std::make_unique<TFileRegionStream>(file);
}

// Messages separate the system's reason with a carriage return; a terminal
// shows it on its own line.
std::string ForConsole(std::string message) {
  for (char& c : message)
    if (c == '\r') c = '\n';
  return message;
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
    return Fail(1, args.password ? texts::kWrongPassword : texts::kNeedsPassword, args.map.c_str());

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
    return Fail(1, texts::kCannotWrite, args.output.c_str());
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
    return Fail(1, "%s", ForConsole(e.what()).c_str());
  }
}

}  // namespace orvix::tool
