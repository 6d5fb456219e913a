// orvix render: plays one EMF picture into a PNG image, the tool's way to look
// at a layer picture and to compare the player with other renderers; with
// --print, prints a whole map into a PDF file instead (render_print.cpp).

#include "emf/emf_picture.h"
#include "emf/player/emf_player.h"
#include "tools/orvix/commands.h"
#include "tools/orvix/render_print.h"
#include "tools/orvix/render_options.h"
#include "tools/orvix/render_texts.h"

#include <QByteArray>
#include <QColor>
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
  std::string input;
  std::string output;
  int width = 0;
  int height = 0;
  QColor background = Qt::white;
};

bool ParseSize(const std::string& s, RenderArgs& args) {
  const std::optional<TPixelSize> size = ParsePixelSize(s, kMaxSide);
  if (!size) return false;
  args.width = size->Width;
  args.height = size->Height;
  return true;
}

bool ParseColour(const std::string& s, QColor& colour) {
  const std::string hex = !s.empty() && s[0] == '#' ? s.substr(1) : s;
  if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
  colour = QColor::fromRgb(QRgb(std::stoul(hex, nullptr, 16)));
  return true;
}

// Returns the exit status on a bad command line, nothing when `args` is complete.
std::optional<int> ParseArgs(const std::vector<std::string>& argv, RenderArgs& args) {
  bool sized = false;
  for (std::size_t i = 0; i < argv.size(); ++i) {
    const std::string& a = argv[i];
    const bool takesValue = a == "--size" || a == "--background" || a == "-o";
    if (takesValue && i + 1 >= argv.size()) return RenderFail(2, texts::kMissingValue, a.c_str());
    if (a == "--size") {
      if (!ParseSize(argv[++i], args)) return RenderFail(2, texts::kBadSize, argv[i].c_str());
      sized = true;
    } else if (a == "--background") {
      if (!ParseColour(argv[++i], args.background)) return RenderFail(2, texts::kBadColour, argv[i].c_str());
    } else if (a == "-o") {
      args.output = argv[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      return RenderFail(2, texts::kUnknownOption, a.c_str());
    } else if (args.input.empty()) {
      args.input = a;
    } else {
      return RenderFail(2, texts::kUnknownOption, a.c_str());
    }
  }
  if (args.input.empty() || args.output.empty() || !sized) return RenderFail(2, "%s", texts::kUsage);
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
    if (a == "--print") return RunRenderPrint(argv);
  RenderArgs args;
  if (auto status = ParseArgs(argv, args)) return *status;
  std::vector<std::uint8_t> bytes;
  if (auto status = ReadFile(args.input, bytes)) return *status;
  const emf::TEmfParseResult parsed = emf::TEmfPicture::TryParse(bytes);
  if (!parsed.Picture) return RenderFail(1, texts::kBadPicture, args.input.c_str(), parsed.Error.c_str());

  // Fonts and painting need a GUI application, but no screen: the tool runs
  // on machines without a display.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  char qtName[] = "orvix";
  char* qtArgv[] = {qtName, nullptr};
  QGuiApplication app(qtArgc, qtArgv);

  QImage image(args.width, args.height, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return RenderFail(1, texts::kNoMemory, args.width, args.height);
  image.fill(args.background);
  {
    QPainter painter(&image);
    emf::play(painter, *parsed.Picture, QRectF(0, 0, args.width, args.height));
  }
  if (!image.convertToFormat(QImage::Format_RGB32).save(QString::fromStdString(args.output), "PNG"))
    return RenderFail(1, texts::kCannotWrite, args.output.c_str());
  return 0;
}

}  // namespace orvix::tool
