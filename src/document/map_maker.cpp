/*
 * Writes and reads a map maker's web and mail addresses as "key=value" lines, taken from a
 * resource of an executable or of the running program. Parsing is lenient: each address is checked
 * on its own, and a bad one is dropped without losing the other. Readers return nothing when no
 * usable address remains.
 */
#include "document/map_maker.h"

#include <algorithm>
#include <memory>

#include "base/stream.h"
#include "document/data_resource.h"

namespace orvix {
namespace {

// Without the cast, bytes of UTF-8 letters would be negative where char is signed and would count
// as blanks.
bool HasNoBlanks(std::string_view text) {
  return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7F; });
}

std::string_view Trimmed(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
  return line;
}

}  // namespace

bool IsWebAddress(std::string_view text) {
  if (text.size() > 1024 || !HasNoBlanks(text)) return false;
  for (std::string_view scheme : {"https://", "http://"})
    if (text.starts_with(scheme) && text.size() > scheme.size()) return true;
  return false;
}

// Needs exactly one "@" with text on both sides: "a@b" passes, "@b", "a@" and "a@b@c" do not.
bool IsMailAddress(std::string_view text) {
  if (text.size() > 254 || !HasNoBlanks(text) || text.find_first_of("?&:/,;<>\"") != std::string_view::npos)
    return false;
  const size_t at = text.find('@');
  return at != std::string_view::npos && at > 0 && at + 1 < text.size() && text.find('@', at + 1) == std::string_view::npos;
}

std::string FormatMapMaker(const TMapMaker& maker) {
  std::string text;
  if (!maker.WebSite.empty()) text += "website=" + maker.WebSite + "\n";
  if (!maker.EMail.empty()) text += "email=" + maker.EMail + "\n";
  return text;
}

TMapMaker ParseMapMaker(std::string_view text) {
  TMapMaker maker;
  while (!text.empty()) {
    const size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = Trimmed(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    // 8 and 6 are the lengths of the keys with their "=". When a key repeats, the last valid value
    // wins; an invalid one leaves the earlier value in place.
    if (line.starts_with("website=") && IsWebAddress(line.substr(8))) maker.WebSite = line.substr(8);
    if (line.starts_with("email=") && IsMailAddress(line.substr(6))) maker.EMail = line.substr(6);
  }
  return maker;
}

namespace {

std::optional<TMapMaker> ReadMapMaker(std::unique_ptr<TStream> stream) {
  if (!stream) return std::nullopt;
  // The extra byte is filled only when the resource exceeds the limit.
  std::string text(kMaxMapMakerBytes + 1, '\0');
  size_t filled = 0;
  while (filled < text.size())
    if (const size_t n = stream->Read(text.data() + filled, text.size() - filled)) filled += n;
    else break;
  if (filled > kMaxMapMakerBytes) return std::nullopt;
  text.resize(filled);
  const TMapMaker maker = ParseMapMaker(text);
  if (maker.Empty()) return std::nullopt;
  return maker;
}

}  // namespace

// Opening happens inside the try, so a failure there also gives nothing.
std::optional<TMapMaker> ReadMapMaker(const std::string& executable) {
  try {
    return ReadMapMaker(OpenDataResource(executable, kMapMakerResourceName));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<TMapMaker> ReadOwnMapMaker() {
  try {
    return ReadMapMaker(OpenOwnDataResource(kMapMakerResourceName));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace orvix
