// orvix export-web: the map as one HTML file that any current browser opens
// offline and that behaves like the viewer (the page itself is in web/).

#include <QColor>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <zlib.h>

#include "base/cp1251.h"
#include "base/errors.h"
#include "document/full_texts.h"
#include "document/map_viewer_data.h"
#include "tools/orvix/command_fail.h"
#include "tools/orvix/commands.h"
#include "tools/orvix/export_web_texts.h"
#include "tools/orvix/gui_application.h"
#include "tools/orvix/input_file.h"
#include "tools/orvix/manifest.h"
#include "tools/orvix/map_input.h"
#include "tools/orvix/output_file.h"
#include "tools/orvix/web_page.h"
#include "tools/orvix/web_payload.h"
#include "tools/orvix/web_picture.h"
#include "viewer/image_list.h"
#include "viewer/system_colors.h"

namespace orvix::tool {
namespace {

namespace texts = export_web_texts;

// Fixes the command name for CommandFail and passes the exit status back, so a caller can report
// and return in one statement.
template <class... A>
int Fail(int status, const char* format, A... args) {
  return CommandFail("export-web", status, format, args...);
}

// Output is never empty after a successful parse. Password tells an option not given (nullopt)
// from one given with an empty value.
struct TExportArgs {
  std::string Map;
  std::string Output;
  std::optional<std::string> Password;
};

// Returns nothing when parsing succeeded and the exit status 2, with the message already written,
// when it did not. For example, "a.map -o a.html" gives Map "a.map" and Output "a.html"; a
// repeated option keeps its last value.
std::optional<int> ParseArgs(const std::vector<std::string>& argv, TExportArgs& args) {
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < argv.size(); ++i) {
    const std::string& a = argv[i];
    if (a == "-o" || a == "--password") {
      // Checked before ++i, which would otherwise read past the end when the option is the last
      // argument.
      if (i + 1 >= argv.size()) return Fail(2, texts::kMissingValue, a.c_str());
      (a == "-o" ? args.Output : args.Password.emplace()) = argv[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      return Fail(2, texts::kUnknownOption, a.c_str());
    } else {
      // A lone "-" lands here too, because an option needs at least two characters.
      positional.push_back(a);
    }
  }
  if (positional.size() != 1 || args.Output.empty()) return Fail(2, "%s", texts::kUsage);
  args.Map = positional[0];
  return std::nullopt;
}

// compressBound gives the worst-case size, so the buffer suffices even for data that does not
// shrink; compress2 then sets size to the bytes really written, and the rest is cut off.
std::vector<uint8_t> Compressed(const std::vector<uint8_t>& bytes) {
  uLongf size = compressBound(uLong(bytes.size()));
  std::vector<uint8_t> out(size);
  if (compress2(out.data(), &size, bytes.data(), uLong(bytes.size()), 9) != Z_OK) throw std::bad_alloc();
  out.resize(size);
  return out;
}

// A map's text as it may reach a terminal: no control characters that could
// move the cursor or change colours.
std::string ForTerminal(std::string text) {
  // The cast matters where char is signed: the bytes of Cyrillic letters in UTF-8 would be
  // negative there and turn into "?".
  for (char& c : text)
    if ((unsigned char)c < 0x20 || c == 0x7f) c = '?';
  return text;
}

// A damaged picture is left out with a warning; the rest of the map is exported.
std::vector<TWebPicture> LayerPictures(const TMapViewerData& document) {
  std::vector<TWebPicture> pictures;
  for (int i = 0; i < document.LayerCount(); ++i) {
    std::string error;
    // Pushed even when an error is reported, so that pictures[i] still belongs to layer i.
    pictures.push_back(LayerWebPicture(document.Layer(i), error));
    if (!error.empty()) {
      std::fputs("orvix export-web: ", stderr);
      std::fprintf(stderr, texts::kBadPicture, ForTerminal(Cp1251ToUtf8(document.Layer(i).Name)).c_str(),
                   error.c_str());
      std::fputc('\n', stderr);
    }
  }
  return pictures;
}

// The viewer's own layer symbols, for the page's layer list.
std::vector<std::string> LayerSymbols() {
  std::vector<std::string> symbols;
  const TImageList& list = TImageList::Layers();
  for (int i = 0; i < list.Count(); ++i) {
    QFile file(list.Resource(i));
    // A resource that does not open leaves an empty string, which keeps the later symbols at their
    // own indices.
    symbols.push_back(file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string());
  }
  return symbols;
}

// Writes to the temporary file and commits only after a complete write and close; any failure
// throws before Commit.
void WriteHtml(const TExportArgs& args, const std::string& html) {
  std::vector<TFileIdentity> inputs;
  if (const auto identity = IdentityOf(args.Map)) inputs.push_back(*identity);
  TPendingOutput output(args.Output, inputs);
  std::FILE* file = std::fopen(output.Temporary().c_str(), "wb");
  bool written = file && std::fwrite(html.data(), 1, html.size(), file) == html.size();
  // Saved before fclose, which may change errno.
  const int error = errno;
  // Buffered bytes may reach the disk only on closing, so a full disk can show up first here.
  if (file && std::fclose(file) != 0) written = false;
  if (!written) {
    char message[4096];
    std::snprintf(message, sizeof message, texts::kCannotWrite, args.Output.c_str(), std::strerror(error ? error : EIO));
    throw EOrvixError(message);
  }
  output.Commit(false);
}

int Export(const TExportArgs& args) {
  TMapViewerData document;
  LoadUnlockedMap(args.Map, args.Password, "export-web", document);
  const std::string background = ColorFromMapValue(document.BackgroundColor).name().toStdString();
  const TWebMapResources resources{ReadLayerRoles(args.Map, document.LayerCount()).value_or(TLayerRoles{}),
                                   ReadMapCrs(args.Map).Crs};
  const std::vector<uint8_t> data =
      Compressed(BuildWebPayload(document, LayerPictures(document), background, LayerSymbols(), resources));
  std::optional<TSealedData> sealed;
  // Sealing comes after compression because encrypted bytes hardly compress. The password is the
  // document's own, converted to UTF-8, not the command-line argument.
  if (!document.Password.empty()) sealed = SealWithPassword(data, Cp1251ToUtf8(document.Password));
  WriteHtml(args, WebPageHtml(data, sealed, FullTitle(document)));
  return 0;
}

}  // namespace

// Returns 2 for wrong arguments and 1 for a missing page or a failed export. Both checks come
// before the GUI application is started and the map is read.
int RunExportWeb(const std::vector<std::string>& argv) {
  TExportArgs args;
  if (auto status = ParseArgs(argv, args)) return *status;
  if (!HaveWebPage()) return Fail(1, "%s", texts::kNoPage);
  // Fonts and the SVG painter need a GUI application, but no screen.
  EnsureGuiApplication();
  try {
    return Export(args);
  } catch (const std::exception& e) {
    // The text goes in as an argument, not as the format, since a "%" in a file name would be
    // taken for a conversion.
    return Fail(1, "%s", ForConsole(e.what()).c_str());
  }
}

}  // namespace orvix::tool
