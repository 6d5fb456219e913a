#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "base/errors.h"
#include "base/file_stream.h"
#include "base/memory_stream.h"
#include "base/stream_io.h"
#include "document/data_resource.h"
#include "document/map_crs_record.h"
#include "document/map_viewer_data.h"
#include "tools/orvix/commands.h"
#include "tools/orvix/manifest.h"
#include "tools/orvix/map_compression.h"
#include "tools/orvix/output_file.h"
#include "tools/orvix/overview_pyramid.h"
#include "tools/orvix/pack_texts.h"
#include "tools/orvix/source_limits.h"
#include "tools/orvix/terminal_text.h"
#include "tools/orvix/text_forms.h"

namespace orvix::tool {
namespace {

namespace fs = std::filesystem;

// The viewer programs installed beside orvix: the one that uses the system's
// libraries, and the one that carries them all.
constexpr const char* kViewerFileName = "orvix-viewer";
constexpr const char* kPortableViewerFileName = "orvix-viewer-portable";

struct TPackOptions {
  fs::path Manifest, Output, Viewer;
  bool MapOnly = false;
  bool Portable = false;
  bool Force = false;  // replaces a read-only output
  std::optional<std::chrono::seconds> Timeout;  // for reading each source
};

// Whole seconds, at least one.
std::optional<std::chrono::seconds> ParseSeconds(const std::string& text) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const long value = std::stol(text);
  if (value < 1) return std::nullopt;
  return std::chrono::seconds(value);
}

std::optional<TPackOptions> ParseOptions(const std::vector<std::string>& args) {
  TPackOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if ((a == "-o" || a == "--output") && i + 1 < args.size()) o.Output = args[++i];
    else if (a == "--viewer" && i + 1 < args.size()) o.Viewer = args[++i];
    else if (a == "--map-only") o.MapOnly = true;
    else if (a == "--portable") o.Portable = true;
    else if (a == "--force") o.Force = true;
    else if (a == "--timeout" && i + 1 < args.size()) {
      if (!(o.Timeout = ParseSeconds(args[++i]))) return std::nullopt;
    }
    else if (!a.starts_with("-") && o.Manifest.empty()) o.Manifest = a;
    else return std::nullopt;
  }
  if (o.Manifest.empty() || o.Output.empty()) return std::nullopt;
  if (o.MapOnly && (!o.Viewer.empty() || o.Portable)) return std::nullopt;
  if (o.Portable && !o.Viewer.empty()) return std::nullopt;
  return o;
}

fs::path DefaultViewer(bool portable) {
  const char* name = portable ? kPortableViewerFileName : kViewerFileName;
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path(name) : self.parent_path() / name;
}

// The viewer's own bytes: a viewer that already carries a map is packed
// without its old one.
void CopyViewer(const fs::path& viewer, TStream& out) {
  if (!fs::is_regular_file(viewer)) throw EManifestError(std::string(pack_texts::kNoViewer) + " " + viewer.string());
  const auto old = FindAppendedResource(viewer.string(), kViewerDataResourceName);
  TFileRegionStream in(viewer.string(), 0, old ? old->Offset : TFileRegionStream::kNpos);
  std::vector<uint8_t> buffer(1 << 20);
  while (const size_t n = in.Read(buffer.data(), buffer.size())) WriteStreamBuffer(out, buffer.data(), n);
}

// A small text resource after the map; a bare map stream has no room for one.
void WriteTextResource(const TPackOptions& o, TStream& out, std::string_view name, const std::string& text) {
  if (o.MapOnly || text.empty()) return;
  WriteStreamBuffer(out, text.data(), text.size());
  WriteResourceTrailer(out, name, text.size());
}

// The output is refused before anything is written when it would replace
// an input or something that is not a regular file.
void WriteOutput(const TPackOptions& o, const std::vector<uint8_t>& map, const TMapMaker& maker,
                 const std::string& fullTexts, const std::optional<TMapCrs>& crs,
                 const std::optional<TMapOverview>& overview, const TLayerRoles& roles) {
  std::vector<TFileIdentity> inputs = InputFilesRead();
  const fs::path viewer = o.Viewer.empty() ? DefaultViewer(o.Portable) : o.Viewer;
  for (const fs::path& input : {o.Manifest, viewer})
    if (const auto identity = IdentityOf(input)) inputs.push_back(*identity);
  TOutputFile out(o.Output, inputs, o.Force);
  if (!o.MapOnly) CopyViewer(viewer, out.Stream());
  WriteStreamBuffer(out.Stream(), map.data(), map.size());
  if (!o.MapOnly) WriteResourceTrailer(out.Stream(), kViewerDataResourceName, map.size());
  // A bare map stream has no room for the maker; a viewer carries it after the map.
  if (!o.MapOnly && !maker.Empty()) {
    const std::string text = FormatMapMaker(maker);
    WriteStreamBuffer(out.Stream(), text.data(), text.size());
    WriteResourceTrailer(out.Stream(), kMapMakerResourceName, text.size());
  }
  WriteTextResource(o, out.Stream(), kFullTextsResourceName, fullTexts);
  WriteTextResource(o, out.Stream(), kMapCrsResourceName, crs ? FormatMapCrs(*crs) : std::string());
  if (!o.MapOnly && overview) {
    const std::vector<uint8_t> bytes = FormatMapOverview(*overview);
    WriteStreamBuffer(out.Stream(), bytes.data(), bytes.size());
    WriteResourceTrailer(out.Stream(), kMapOverviewResourceName, bytes.size());
  }
  WriteTextResource(o, out.Stream(), kLayerRolesResourceName, roles.Empty() ? std::string() : FormatLayerRoles(roles));
  out.Commit(!o.MapOnly);
}

}  // namespace

int RunPack(const std::vector<std::string>& args) {
  const std::optional<TPackOptions> options = ParseOptions(args);
  if (!options) {
    std::fprintf(stderr, "%s\n", pack_texts::kPackUsage);
    return 2;
  }
  if (options->Timeout) SourceLimits().ReadLimit = *options->Timeout;
  try {
    TMapViewerData document;
    std::vector<std::string> warnings;
    TMapMaker maker;
    std::optional<TMapCrs> crs;
    TLayerRoles roles;
    LoadManifest(options->Manifest, document, warnings, &maker, &crs, &roles);
    if (std::string report = FullTextsReport(document, !options->MapOnly, roles); !report.empty()) warnings.push_back(std::move(report));
    const std::string fullTexts = FullTextsResource(document);
    for (const std::string& w : warnings) std::fprintf(stderr, "orvix pack: %s\n", ForTerminal(w).c_str());
    // Drawn before the layers are freed; a bare map stream has no room for it.
    const std::optional<TMapOverview> overview =
        options->MapOnly ? std::nullopt : MakeMapOverview(document, FullTitle(document));
    WriteOutput(*options, CompressMapAndClear(document), maker, fullTexts, crs, overview, roles);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orvix pack: %s\n", ForTerminal(e.what()).c_str());
    return 1;
  }
}

}  // namespace orvix::tool
