/*
 * Decides from its text and from stat, without opening anything, whether a source may be handed to
 * GDAL. CheckSourcePath sorts the path into network, plain local or archive; the last two end in
 * CheckLocal, which looks at the file and its neighbours. A refusal is thrown as EManifestError
 * through Fail, and a plain return means that the source is accepted.
 */
#include "tools/orvix/source_path.h"

#include <sys/stat.h>

#include <array>
#include <cctype>
#include <string_view>

#include "tools/orvix/manifest.h"
#include "tools/orvix/pack_texts.h"

namespace orvix::tool {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 12> kNetworkPrefixes = {
    "/vsicurl/", "/vsicurl_streaming/", "/vsis3/",     "/vsis3_streaming/", "/vsigs/",    "/vsigs_streaming/",
    "/vsiaz/",   "/vsiaz_streaming/",   "/vsiadls/",   "/vsioss/",          "/vsiswift/", "/vsiwebhdfs/"};
constexpr std::array<std::string_view, 3> kArchivePrefixes = {"/vsizip/", "/vsigzip/", "/vsitar/"};

[[noreturn]] void Fail(const std::string& where, const std::string& path, const char* reason) {
  throw EManifestError(std::string(pack_texts::kManifestError) + ": " + where + ": " + path + ": " + reason);
}

std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// stat follows symbolic links, so a link is judged by its target, and one that leads nowhere
// counts as missing.
bool IsRegularOrMissing(const fs::path& file) {
  struct stat st{};
  return ::stat(file.c_str(), &st) != 0 || S_ISREG(st.st_mode);
}

// A local file and the files GDAL may open beside it, or a folder whose
// files GDAL may open.
void CheckLocal(const fs::path& path, const std::string& where) {
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) return;  // GDAL says that it is missing
  std::error_code ec;
  if (S_ISDIR(st.st_mode)) {
    // Only the folder's direct entries are checked; subfolders are passed over and not entered.
    for (const auto& entry : fs::directory_iterator(path, ec))
      if (!entry.is_directory(ec) && !IsRegularOrMissing(entry.path())) Fail(where, entry.path().string(), pack_texts::kNotRegularFile);
    return;
  }
  if (!S_ISREG(st.st_mode)) Fail(where, path.string(), pack_texts::kNotRegularFile);
  // GDAL looks for companions in either case (x.dbf, x.DBF).
  const std::string stem = Lower(path.stem().string() + ".");
  // A bare name such as "roads.shp" has no parent path, so the current folder is listed instead.
  // The stem keeps its dot: "roads." matches ROADS.DBF but not roads2.dbf.
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (Lower(entry.path().filename().string()).starts_with(stem) && !IsRegularOrMissing(entry.path()))
      Fail(where, entry.path().string(), pack_texts::kNotRegularFile);
}

// The archive file of an archive path: the first leading part that exists
// and is no folder; none when there is none.
fs::path ArchiveFile(const std::string& inner) {
  // For "/data/a.zip/roads.shp" this tries "/data", a folder, then "/data/a.zip", a file, which is
  // returned. The search starts at 1 to step over a leading slash, and the last round, with `at`
  // at npos, tries the whole text.
  for (size_t at = inner.find('/', 1); ; at = inner.find('/', at + 1)) {
    const std::string part = inner.substr(0, at);
    struct stat st{};
    if (::stat(part.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) return part;
    if (at == std::string::npos) break;
  }
  return {};
}

}  // namespace

// The prefixes are looked for anywhere in the path because GDAL's file systems nest:
// "/vsizip//vsicurl/" begins as an archive but reads from the network.
bool IsNetworkPath(const std::string& path) {
  for (const std::string_view prefix : kNetworkPrefixes)
    if (path.find(prefix) != std::string::npos) return true;
  return false;
}

void CheckSourcePath(const fs::path& path, bool allowNetwork, const std::string& where) {
  const std::string text = path.string();
  // This test has to come before the archive prefixes, or an archive on a server would be accepted
  // as a local one.
  if (IsNetworkPath(text)) {
    if (!allowNetwork) Fail(where, text, pack_texts::kNetworkNotAllowed);
    return;
  }
  if (!text.starts_with("/vsi")) return CheckLocal(path, where);
  for (const std::string_view prefix : kArchivePrefixes)
    if (text.starts_with(prefix)) {
      const fs::path archive = ArchiveFile(text.substr(prefix.size()));
      if (!archive.empty()) CheckLocal(archive, where);
      return;
    }
  Fail(where, text, pack_texts::kUnsupportedVirtualFile);
}

}  // namespace orvix::tool
