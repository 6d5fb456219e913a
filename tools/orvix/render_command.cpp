// orvix render: plays one EMF picture, or a part of it zoomed, into a PNG
// image, the tool's way to look at a layer picture and to compare the player
// with other renderers; with --print, prints a map into a PDF file instead,
// and with --screen draws the map window's view into a PNG (render_print.cpp).

#include "emf/emf_picture.h"
#include "emf/player/emf_player.h"
#include "tools/orvix/commands.h"
#include "tools/orvix/gui_application.h"
#include "tools/orvix/input_file.h"
#include "tools/orvix/manifest.h"
#include "tools/orvix/render_print.h"
#include "tools/orvix/render_options.h"
#include "tools/orvix/render_output.h"
#include "tools/orvix/render_texts.h"

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace orvix::tool {
namespace {

namespace texts = render_texts;

// Larger sides are surely typing errors, and keep the image within memory.
constexpr int kMaxSide = 16384;
// Pictures are parsed whole; a file past this is no layer picture.
constexpr size_t kMaxFileSize = size_t(1) << 30;

struct RenderArgs {
  TRenderFiles files;
  TPixelSize size;
  QColor background = Qt::white;
  std::optional<TFlatRect> view;  // in the picture's pixels, y down; none: the whole picture
};

bool ParseColour(const std::string& s, QColor& colour) {
  const std::string hex = !s.empty() && s[0] == '#' ? s.substr(1) : s;
  if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
  colour = QColor::fromRgb(QRgb(std::stoul(hex, nullptr, 16)));
  return true;
}

// Returns the exit status on a bad command line, nothing when `args` is complete.
std::optional<int> ParseArgs(const std::vector<std::string>& argv, RenderArgs& args) {
  bool sized = false;
  const auto takeView = [&args](const std::string& v) {
    TFlatRect view;
    if (!TakeViewRect(v, view)) return false;
    args.view = view;
    return true;
  };
  const TRenderOption options[] = {
      {"--view", takeView, texts::kBadView},
      {"--size", [&](const std::string& v) { return sized = TakePixelSize(v, kMaxSide, args.size); }, texts::kBadSize},
      {"--background", [&](const std::string& v) { return ParseColour(v, args.background); }, texts::kBadColour},
  };
  if (auto status = ParseRenderArgs(argv, options, args.files)) return status;
  if (!sized) return RenderFail(2, "%s", texts::kUsage);
  return std::nullopt;
}

// Reads the whole file, or returns the exit status after saying why not: a
// folder, a FIFO or a device is refused before it is read.
std::optional<int> ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
  try {
    const std::string read = ReadInputFile(path, kMaxFileSize);
    bytes.assign(read.begin(), read.end());
    return std::nullopt;
  } catch (const EManifestError& e) {
    return RenderFail(1, "%s", e.what());
  }
}

// The picture's size in its own pixels: its frame on the reference device.
QSizeF NaturalSize(const emf::TEmfHeader& h) {
  const double w = double(h.Frame.Right) - h.Frame.Left, hgt = double(h.Frame.Bottom) - h.Frame.Top;
  const double sx = h.DeviceMillimeters.Cx > 0 ? double(h.DevicePixels.Cx) / (h.DeviceMillimeters.Cx * 100.0) : 0;
  const double sy = h.DeviceMillimeters.Cy > 0 ? double(h.DevicePixels.Cy) / (h.DeviceMillimeters.Cy * 100.0) : 0;
  return QSizeF(w * sx, hgt * sy);
}

// Where the whole picture goes so that `view` (its pixels, y down: Bottom is
// the upper edge) fills the image as far as its proportions allow, centred.
QRectF ViewTarget(const emf::TEmfHeader& header, const TFlatRect& view, const TPixelSize& size) {
  const QSizeF natural = NaturalSize(header);
  const double w = view.Right - view.Left, h = view.Top - view.Bottom;
  const double scale = std::min(size.Width / w, size.Height / h);
  const QPointF corner((size.Width - w * scale) / 2 - view.Left * scale, (size.Height - h * scale) / 2 - view.Bottom * scale);
  return QRectF(corner, natural * scale);
}

}  // namespace

int RunRender(const std::vector<std::string>& argv) {
  for (const std::string& a : argv)
    if (a == "--print" || a == "--screen") return RunRenderPrint(argv);
  RenderArgs args;
  if (auto status = ParseArgs(argv, args)) return *status;
  std::vector<std::uint8_t> bytes;
  const std::string& input = args.files.Input;
  if (auto status = ReadFile(input, bytes)) return *status;
  const emf::TEmfParseResult parsed = emf::TEmfPicture::TryParse(bytes);
  if (!parsed.Picture) return RenderFail(1, texts::kBadPicture, input.c_str(), parsed.Error.c_str());

  // Fonts and painting need a GUI application, but no screen: the tool runs
  // on machines without a display.
  EnsureGuiApplication();

  const TPixelSize size = args.size;
  QImage image(size.Width, size.Height, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return RenderFail(1, texts::kNoMemory, size.Width, size.Height);
  image.fill(args.background);
  {
    QPainter painter(&image);
    const QRectF whole(0, 0, size.Width, size.Height);
    if (args.view)  // only what reaches the image is played
      emf::play(painter, *parsed.Picture, ViewTarget(parsed.Picture->Header(), *args.view, size), whole);
    else
      emf::play(painter, *parsed.Picture, whole);
  }
  const QImage opaque = image.convertToFormat(QImage::Format_RGB32);
  return WriteRenderOutput(args.files, [&opaque](const QString& name) {
    // Closed here, so that bytes held back until the close are checked too.
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || !opaque.save(&file, "PNG")) return false;
    file.close();
    return file.error() == QFileDevice::NoError;
  });
}

}  // namespace orvix::tool
