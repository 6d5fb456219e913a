#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "document/data_resource.h"
#include "document/errors.h"
#include "document/file_stream.h"
#include "document/map_viewer_data.h"
#include "document/memory_stream.h"
#include "document/stream_io.h"
#include "tools/orvix/commands.h"
#include "tools/orvix/manifest.h"
#include "tools/orvix/map_compression.h"
#include "tools/orvix/output_file.h"
#include "tools/orvix/pack_texts.h"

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
};

std::optional<TPackOptions> ParseOptions(const std::vector<std::string>& args) {
  TPackOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if ((a == "-o" || a == "--output") && i + 1 < args.size()) o.Output = args[++i];
    else if (a == "--viewer" && i + 1 < args.size()) o.Viewer = args[++i];
    else if (a == "--map-only") o.MapOnly = true;
    else if (a == "--portable") o.Portable = true;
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
  const auto old = FindAppendedResource(viewer.string(), ViewerDataResourceName);
  TFileRegionStream in(viewer.string(), 0, old ? old->Offset : TFileRegionStream::npos);
  std::vector<uint8_t> buffer(1 << 20);
  while (const size_t n = in.Read(buffer.data(), buffer.size())) WriteStreamBuffer(out, buffer.data(), n);
}

// The output is refused before anything is written when it would replace
// an input or something that is not a regular file.
void WriteOutput(const TPackOptions& o, const std::vector<uint8_t>& map, const TMapMaker& maker,
                 const TLayerRoles& roles) {
  std::vector<TFileIdentity> inputs = InputFilesRead();
  const fs::path viewer = o.Viewer.empty() ? DefaultViewer(o.Portable) : o.Viewer;
  for (const fs::path& input : {o.Manifest, viewer})
    if (const auto identity = IdentityOf(input)) inputs.push_back(*identity);
  TOutputFile out(o.Output, inputs);
  if (!o.MapOnly) CopyViewer(viewer, out.Stream());
  WriteStreamBuffer(out.Stream(), map.data(), map.size());
  if (!o.MapOnly) WriteResourceTrailer(out.Stream(), ViewerDataResourceName, map.size());
  // A bare map stream has no room for the maker; a viewer carries it after the map.
  if (!o.MapOnly && !maker.Empty()) {
    const std::string text = FormatMapMaker(maker);
    WriteStreamBuffer(out.Stream(), text.data(), text.size());
    WriteResourceTrailer(out.Stream(), MapMakerResourceName, text.size());
  }
  if (!o.MapOnly && !roles.Empty()) {
    const std::string text = FormatLayerRoles(roles);
    WriteStreamBuffer(out.Stream(), text.data(), text.size());
    WriteResourceTrailer(out.Stream(), LayerRolesResourceName, text.size());
  }
  out.Commit(!o.MapOnly);
}

}  // namespace

int RunPack(const std::vector<std::string>& args) {
  const std::optional<TPackOptions> options = ParseOptions(args);
  if (!options) {
    std::fprintf(stderr, "%s\n", pack_texts::kPackUsage);
    return 2;
  }
  try {
    TMapViewerData document;
    std::vector<std::string> warnings;
    TMapMaker maker;
    TLayerRoles roles;
    LoadManifest(options->Manifest, document, warnings, &maker, &roles);
    for (const std::string& w : warnings) std::fprintf(stderr, "orvix pack: %s\n", w.c_str());
    WriteOutput(*options, CompressMapAndClear(document), maker, roles);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orvix pack: %s\n", e.what());
    return 1;
  }
}

}  // namespace orvix::tool
