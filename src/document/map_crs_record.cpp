/*
 * Writes a coordinate system as "key=value" lines and reads it back with every known value
 * checked. A reader passes an opening function to ReadGuarded; the stream is read up to a limit,
 * ParseMapCrs splits it into lines, and TakeValue checks and stores each value. The first reason
 * for refusal travels back up into Problem, so a caller can tell an absent resource, a refused one
 * and a usable system apart.
 */
#include "document/map_crs_record.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>

#include "base/stream.h"
#include "base/utf8.h"
#include "document/data_resource.h"
#include "document/texts.h"

namespace orvix {
namespace {

constexpr size_t kMaxNameBytes = 1024;

// Trims the right end only; a leading space stays part of the key.
std::string_view Trimmed(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
  return line;
}

// Well-formed UTF-8 without control characters: the values reach
// terminals, JSON and PROJ.
bool IsPlainText(std::string_view text) {
  // Besides the codes below the space, this refuses 0x7F to 0x9F, so a tab in a name is an error.
  // Letters of other scripts pass.
  for (size_t pos = 0; pos < text.size();) {
    char32_t cp = 0;
    if (!DecodeUtf8(text, pos, cp) || cp < U' ' || (cp >= 0x7F && cp < 0xA0)) return false;
  }
  return true;
}

// PROJ reads grids and init files from its search path; the map carries none,
// and a foreign resource must not make the viewer look for files.
bool IsSelfContainedPipeline(std::string_view p) {
  if (p.empty() || p.size() > kMaxMapCrsPipelineBytes || !p.starts_with("+proj=")) return false;
  for (const char c : p)
    if (static_cast<unsigned char>(c) < ' ' || static_cast<unsigned char>(c) > '~') return false;
  // The words are sought anywhere in the string, so "grids" also covers "+nadgrids=" and
  // "+geoidgrids=". The test is broad: a harmless word such as "profile" is refused too, because
  // it contains "file".
  for (std::string_view word : {"grids", "init=", "file", "model=", "@", "url"})
    if (p.find(word) != std::string_view::npos) return false;
  return true;
}

// from_chars ignores the locale but accepts "inf" and "nan", hence the isfinite test. Text left
// after the number is an error.
std::optional<double> Number(std::string_view text) {
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// "a invf": the semi-major axis of a body between an asteroid and a star,
// and a flattening below one half.
bool ParseEllipsoid(std::string_view text, TMapCrs& crs) {
  // "6378137 298.257223563" splits at the first space. A second space would start the other
  // number, which from_chars does not skip, so the line would be refused.
  const size_t space = text.find(' ');
  if (space == std::string_view::npos) return false;
  const auto a = Number(text.substr(0, space));
  const auto invf = Number(text.substr(space + 1));
  // An inverse flattening of 0 means a sphere; 1.5 is refused, as it would flatten by about 0.67.
  // The fields are set only after both numbers pass.
  if (!a || !invf || !(*a >= 1e3 && *a <= 1e9) || !(*invf == 0 || *invf >= 2)) return false;
  crs.SemiMajorAxis = *a;
  crs.InverseFlattening = *invf;
  return true;
}

// Seventeen significant digits are enough for a double to be read back unchanged.
std::string Format(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return buffer;
}

// Why the value cannot be taken; null when it was.
const char* TakeValue(std::string_view key, std::string_view value, TMapCrs& crs) {
  namespace t = document_texts;
  if (key == "name") {
    if (value.size() > kMaxNameBytes || !IsPlainText(value)) return t::kCrsBadName;
    crs.Name = value;
  } else if (key == "epsg") {
    int code = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), code);
    // Zero is refused along with negative codes, because Epsg 0 already means that no code is
    // known.
    if (ec != std::errc() || end != value.data() + value.size() || code <= 0) return t::kCrsBadEpsg;
    crs.Epsg = code;
  } else if (key == "wkt") {
    if (!IsPlainText(value)) return t::kCrsBadWkt;
    crs.Wkt = value;
  } else if (key == "pipeline") {
    if (!IsSelfContainedPipeline(value)) return t::kCrsBadPipeline;
    crs.Pipeline = value;
  } else if (key == "ellipsoid") {
    if (!ParseEllipsoid(value, crs)) return t::kCrsBadEllipsoid;
  }
  // Keys of later versions are left to them.
  return nullptr;
}

TMapCrsResource ReadMapCrs(std::unique_ptr<TStream> stream) {
  TMapCrsResource result;
  if (!stream) return result;
  // Set before the first read, so that each later failure counts as a damaged resource and not as
  // none.
  result.Present = true;
  // One byte more than allowed: if it gets filled, the resource is too long.
  std::string text(kMaxMapCrsBytes + 1, '\0');
  size_t filled = 0;
  while (filled < text.size())
    if (const size_t n = stream->Read(text.data() + filled, text.size() - filled)) filled += n;
    else break;
  if (filled > kMaxMapCrsBytes) {
    result.Problem = document_texts::kCrsTooLong;
    return result;
  }
  text.resize(filled);
  result.Crs = ParseMapCrs(text, &result.Problem);
  return result;
}

// Takes a function and not a stream so that opening happens inside the try as well. An exception
// is reported as a present resource with its message, which keeps a failed read from passing for a
// map without a system.
template <typename Open>
TMapCrsResource ReadGuarded(Open open) {
  try {
    return ReadMapCrs(open());
  } catch (const std::exception& e) {
    TMapCrsResource result;
    result.Present = true;
    result.Problem = e.what();
    return result;
  }
}

}  // namespace

// Values are written as they are, with no escaping, so they must hold no line breaks. The pipeline
// and ellipsoid lines are written even when unset, and ParseMapCrs then refuses the text.
std::string FormatMapCrs(const TMapCrs& crs) {
  std::string text;
  if (!crs.Name.empty()) text += "name=" + crs.Name + "\n";
  if (crs.Epsg > 0) text += "epsg=" + std::to_string(crs.Epsg) + "\n";
  if (!crs.Wkt.empty()) text += "wkt=" + crs.Wkt + "\n";
  text += "pipeline=" + crs.Pipeline + "\n";
  text += "ellipsoid=" + Format(crs.SemiMajorAxis) + " " + Format(crs.InverseFlattening) + "\n";
  return text;
}

std::optional<TMapCrs> ParseMapCrs(std::string_view text, std::string* problem) {
  const auto damaged = [problem](const char* reason) -> std::optional<TMapCrs> {
    if (problem) *problem = reason;
    return std::nullopt;
  };
  TMapCrs crs;
  // The views point into the caller's text, which has to outlive only this call.
  std::set<std::string_view> seen;
  while (!text.empty()) {
    const size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = Trimmed(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.empty()) continue;
    // Only the first "=" separates: "pipeline=+proj=merc" gives the value "+proj=merc".
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos || equals == 0) return damaged(document_texts::kCrsBadLine);
    const std::string_view key = line.substr(0, equals);
    // Unknown keys are remembered too, so repeating one is also an error.
    if (!seen.insert(key).second) return damaged(document_texts::kCrsRepeatedKey);
    if (const char* reason = TakeValue(key, line.substr(equals + 1), crs)) return damaged(reason);
  }
  // An axis of 0 can only mean that no ellipsoid line came, since ParseEllipsoid takes nothing
  // below 1000.
  if (crs.Pipeline.empty() || crs.SemiMajorAxis == 0) return damaged(document_texts::kCrsIncomplete);
  return crs;
}

TMapCrsResource ReadMapCrs(const std::string& executable) {
  return ReadGuarded([&] { return OpenDataResource(executable, kMapCrsResourceName); });
}

TMapCrsResource ReadOwnMapCrs() {
  return ReadGuarded([] { return OpenOwnDataResource(kMapCrsResourceName); });
}

}  // namespace orvix
