#include "tools/orvix/render_screen.h"

#include <QApplication>
#include <QImage>
#include <QString>

#include "tools/orvix/map_input.h"
#include "tools/orvix/render_output.h"
#include "viewer/map_viewer.h"
#include "viewer/system_colors.h"

namespace orvix::tool {
namespace {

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

int Render(const TRenderFiles& files, const std::optional<std::string>& password, TPixelSize window,
           const std::optional<TFlatRect>& view) {
  TMapViewer viewer;
  LoadUnlockedMap(files.Input, password, "render", *viewer.Document());
  // The control is never shown: its client area is given the window's size
  // directly, and the whole map (or the view asked for) is fitted into it as
  // the viewer fits it, within the map's scale limits.
  viewer.viewport()->resize(window.Width, window.Height);
  if (view)
    viewer.ZoomToRect(*view, TZoomMode::zmNone);
  else
    viewer.ZoomToFullExtent(TZoomMode::zmNone);
  return WriteView(viewer, files);
}

}  // namespace

int RenderScreen(const TRenderFiles& files, const std::optional<std::string>& password, TPixelSize window,
                 const std::optional<TFlatRect>& view) {
  // Widgets need an application object of their own, but no screen.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  char qtName[] = "orvix";
  char* qtArgv[] = {qtName, nullptr};
  QApplication app(qtArgc, qtArgv);
  try {
    return Render(files, password, window, view);
  } catch (const std::exception& e) {
    return RenderFail(1, "%s", ForConsole(e.what()).c_str());
  }
}

}  // namespace orvix::tool
