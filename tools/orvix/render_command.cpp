// orvix render: plays one EMF picture into a PNG image, the tool's way to look
// at a layer picture and to compare the player with other renderers; with
// --print, prints a whole map into a PDF file instead, and with --view draws
// the map window's first view into a PNG (render_print.cpp).

#include "emf/emf_picture.h"
#include "emf/player/emf_player.h"
#include "tools/orvix/commands.h"
#include "tools/orvix/render_print.h"
#include "tools/orvix/render_options.h"
#include "tools/orvix/render_output.h"
#include "tools/orvix/render_texts.h"

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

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
constexpr std::streamoff kMaxFileSize = std::streamoff(1) << 30;

struct RenderArgs {
  TRenderFiles files;
  TPixelSize size;
  QColor background = Qt::white;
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
  const TRenderOption options[] = {
      {"--size", [&](const std::string& v) { return sized = TakePixelSize(v, kMaxSide, args.size); }, texts::kBadSize},
      {"--background", [&](const std::string& v) { return ParseColour(v, args.background); }, texts::kBadColour},
  };
  if (auto status = ParseRenderArgs(argv, options, args.files)) return status;
  if (!sized) return RenderFail(2, "%s", texts::kUsage);
  return std::nullopt;
}

// Reads the whole file, or returns the exit status after saying why not.
std::optional<int> ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return RenderFail(1, texts::kCannotRead, path.c_str());
  const std::streamoff size = in.tellg();
  if (size < 0) return RenderFail(1, texts::kCannotRead, path.c_str());
  if (size > kMaxFileSize) return RenderFail(1, texts::kTooLarge, path.c_str());
  bytes.resize(std::size_t(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return RenderFail(1, texts::kCannotRead, path.c_str());
  return std::nullopt;
}

}  // namespace

int RunRender(const std::vector<std::string>& argv) {
  for (const std::string& a : argv)
    if (a == "--print" || a == "--view") return RunRenderPrint(argv);
  RenderArgs args;
  if (auto status = ParseArgs(argv, args)) return *status;
  std::vector<std::uint8_t> bytes;
  const std::string& input = args.files.Input;
  if (auto status = ReadFile(input, bytes)) return *status;
  const emf::TEmfParseResult parsed = emf::TEmfPicture::TryParse(bytes);
  if (!parsed.Picture) return RenderFail(1, texts::kBadPicture, input.c_str(), parsed.Error.c_str());

  // Fonts and painting need a GUI application, but no screen: the tool runs
  // on machines without a display.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  char qtName[] = "orvix";
  char* qtArgv[] = {qtName, nullptr};
  QGuiApplication app(qtArgc, qtArgv);

  const TPixelSize size = args.size;
  QImage image(size.Width, size.Height, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return RenderFail(1, texts::kNoMemory, size.Width, size.Height);
  image.fill(args.background);
  {
    QPainter painter(&image);
    emf::play(painter, *parsed.Picture, QRectF(0, 0, size.Width, size.Height));
  }
  const QImage opaque = image.convertToFormat(QImage::Format_RGB32);
  return WriteRenderOutput(args.files.Output, [&opaque](const QString& name) {
    // Closed here, so that bytes held back until the close are checked too.
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || !opaque.save(&file, "PNG")) return false;
    file.close();
    return file.error() == QFileDevice::NoError;
  });
}

}  // namespace orvix::tool
