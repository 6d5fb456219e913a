// orvix render MAP --print -o OUT.pdf: prints a packed map as the viewer's
// print command would for a map window of the given client size showing the
// whole map or a given rectangle of it, on an A4 page turned as the window
// is (or as --orientation says), so that a printout can be made and checked
// at any scale without a window: the page is drawn from the document, the
// view and the pictures alone, with no widget. With --screen instead, the
// window's picture itself goes into a PNG file (render_screen.cpp).

#include "tools/orvix/render_print.h"

#include <QFile>
#include <QPageSize>
#include <QPdfWriter>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "document/map_crs_record.h"
#include "document/map_viewer_data.h"
#include "emf/emf_picture.h"
#include "tools/orvix/gui_application.h"
#include "tools/orvix/map_input.h"
#include "tools/orvix/render_options.h"
#include "tools/orvix/render_output.h"
#include "tools/orvix/render_screen.h"
#include "tools/orvix/render_texts.h"
#include "tools/orvix/render_view.h"
#include "viewer/map_earth.h"
#include "viewer/map_page.h"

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

// The layers' pictures, each parsed when the page first asks for it.
class TParsedPictures {
public:
  const emf::TEmfPicture* operator()(const TMapViewerLayer& layer) {
    if (!layer.HasPicture()) return nullptr;
    auto [it, fresh] = FPictures.try_emplace(&layer);
    if (fresh) it->second = emf::TEmfPicture::TryParse(layer.Picture()).Picture;
    return it->second.get();
  }

private:
  std::unordered_map<const TMapViewerLayer*, std::shared_ptr<const emf::TEmfPicture>> FPictures;
};

// As the viewer's print dialog starts: A4 at a printer's high resolution,
// the page turned to the window's shape, the frame kept off the paper's edge.
void SetUpPage(QPdfWriter& pdf, const PrintArgs& args) {
  pdf.setResolution(1200);
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setPageOrientation(LandscapeFor(args.orientation, args.window.Width, args.window.Height)
                             ? QPageLayout::Landscape
                             : QPageLayout::Portrait);
  pdf.setPageMargins(QMarginsF(kPdfMarginMm, kPdfMarginMm, kPdfMarginMm, kPdfMarginMm), QPageLayout::Millimeter);
}

int Print(const PrintArgs& args) {
  TMapViewerData document;
  LoadUnlockedMap(args.files.Input, args.password, "render", document);
  const TViewport view = WindowView(document, args.view, args.window.Width, args.window.Height);
  // The page's scale is the ellipsoid's at the map's centre where the map knows its system.
  const std::unique_ptr<TMapEarth> earth = TMapEarth::ForMap(ReadMapCrs(args.files.Input).Crs, document.CoordinateUnits);
  TPrintJob job;
  job.Document = &document;
  job.View = {view.Origin, view.Scale, args.window.Width, args.window.Height};
  job.Layers = PrintedLayers(document, view.Scale);
  job.Pictures = TParsedPictures();
  if (earth) job.Ground = earth->GroundMetresPerUnit(view.ViewCenter());
  return WriteRenderOutput(args.files, [&](const QString& file) {
    {
      QPdfWriter pdf(file);
      SetUpPage(pdf, args);
      WriteMapPdf(pdf, job);
    }
    return PdfComplete(file);
  });
}

}  // namespace

int RunRenderPrint(const std::vector<std::string>& argv) {
  PrintArgs args;
  if (auto status = ParseArgs(argv, args)) return *status;
  if (args.screen) return RenderScreen(args.files, args.password, args.window, args.view);
  // Fonts and the PDF painter need a GUI application, but no screen.
  EnsureGuiApplication();
  try {
    return Print(args);
  } catch (const std::exception& e) {
    return RenderFail(1, "%s", ForConsole(e.what()).c_str());
  }
}

}  // namespace orvix::tool
