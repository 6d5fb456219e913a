/*
 * Converts a table of layer roles and owners to lines of text and back, and reads it from the
 * resource of a given executable or of the running program. Reading goes from the opened stream
 * through ReadRoles, which bounds the size, to ParseLayerRoles, which checks each line and then
 * the owners as a whole. One bad line discards the whole table, and callers get nothing instead of
 * a partial one.
 */
#include "document/layer_roles.h"

#include <charconv>
#include <memory>

#include "document/data_resource.h"

namespace orvix {
namespace {

constexpr std::string_view kHeader = "orvix-layer-roles 1";

// Cuts the first line off the caller's view, without its "\n" or "\r\n". The last line may lack a
// line break: the minimum turns "not found" into the end of the text.
std::string_view NextLine(std::string_view& text) {
  const size_t end = std::min(text.find('\n'), text.size());
  std::string_view line = text.substr(0, end);
  text.remove_prefix(std::min(end + 1, text.size()));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// The whole word must be a number: "3x" stops early, an empty word is an error, and -1 parses but
// fails the range check.
std::optional<int32_t> Index(std::string_view word, int layerCount) {
  int32_t value = -1;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || value < 0 || value >= layerCount) return std::nullopt;
  return value;
}

// "labels 3 7": the role, the layer and its owner.
bool ReadEntry(std::string_view line, int layerCount, TLayerRoles& roles) {
  std::string_view words[3];
  for (std::string_view& w : words) {
    const size_t end = std::min(line.find(' '), line.size());
    w = line.substr(0, end);
    line.remove_prefix(std::min(end + 1, line.size()));
  }
  // "labels 3 7 9" still has "9" left here, while "labels 3" fails below on its empty third word.
  if (!line.empty()) return false;
  // Entry stands for an unknown word here and is refused two lines below.
  const TLayerRole role = words[0] == "labels" ? TLayerRole::Labels : words[0] == "detail" ? TLayerRole::Detail : TLayerRole::Entry;
  const std::optional<int32_t> layer = Index(words[1], layerCount), owner = Index(words[2], layerCount);
  if (role == TLayerRole::Entry || !layer || !owner || *layer == *owner) return false;
  // A role other than Entry means that an earlier line already named this layer.
  if (roles.Roles[size_t(*layer)] != TLayerRole::Entry) return false;
  roles.Roles[size_t(*layer)] = role;
  roles.Owners[size_t(*layer)] = *owner;
  return true;
}

std::optional<TLayerRoles> ReadRoles(std::unique_ptr<TStream> stream, int layerCount) {
  if (!stream) return std::nullopt;
  // The one byte above the limit tells a resource that is too long from one that just fits.
  std::string text(kMaxLayerRolesBytes + 1, '\0');
  size_t filled = 0;
  while (filled < text.size())
    if (const size_t n = stream->Read(text.data() + filled, text.size() - filled)) filled += n;
    else break;
  if (filled > kMaxLayerRolesBytes) return std::nullopt;
  text.resize(filled);
  return ParseLayerRoles(text, layerCount);
}

}  // namespace

// Both lists grow together, so one index serves both: setting layer 5 in an empty table makes six
// elements, the first five entries without an owner. The owner is not checked here, only in
// ParseLayerRoles.
void TLayerRoles::Set(int layer, TLayerRole role, int32_t owner) {
  if (layer < 0) return;
  if (Roles.size() <= size_t(layer)) Roles.resize(size_t(layer) + 1, TLayerRole::Entry), Owners.resize(size_t(layer) + 1, -1);
  Roles[size_t(layer)] = role;
  Owners[size_t(layer)] = role == TLayerRole::Entry ? -1 : owner;
}

// Entries are left out, so the text does not tell how many layers there are; the reader has to
// supply the count.
std::string FormatLayerRoles(const TLayerRoles& roles) {
  std::string text(kHeader);
  text += '\n';
  for (size_t i = 0; i < roles.Roles.size(); ++i) {
    if (roles.Roles[i] == TLayerRole::Entry) continue;
    text += roles.Roles[i] == TLayerRole::Labels ? "labels " : "detail ";
    text += std::to_string(i) + ' ' + std::to_string(roles.Owners[i]) + '\n';
  }
  return text;
}

std::optional<TLayerRoles> ParseLayerRoles(std::string_view text, int layerCount) {
  if (layerCount <= 0 || NextLine(text) != kHeader) return std::nullopt;
  TLayerRoles roles;
  // The lists get their full length first, because ReadEntry indexes them without growing them.
  roles.Roles.assign(size_t(layerCount), TLayerRole::Entry);
  roles.Owners.assign(size_t(layerCount), -1);
  // Blank lines are skipped. Owners can be judged only after the last line: "labels 3 7" is fine
  // until a later "detail 7 1" makes layer 7 no entry.
  while (!text.empty())
    if (const std::string_view line = NextLine(text); !line.empty() && !ReadEntry(line, layerCount, roles))
      return std::nullopt;
  // An owner must be a list entry: a chain or a cycle would leave layers no check box.
  for (const int32_t owner : roles.Owners)
    if (owner >= 0 && roles.Roles[size_t(owner)] != TLayerRole::Entry) return std::nullopt;
  return roles;
}

std::optional<TLayerRoles> ReadLayerRoles(const std::string& executable, int layerCount) {
  try {
    return ReadRoles(OpenDataResource(executable, kLayerRolesResourceName), layerCount);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<TLayerRoles> ReadOwnLayerRoles(int layerCount) {
  try {
    return ReadRoles(OpenOwnDataResource(kLayerRolesResourceName), layerCount);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Opens the resource without parsing it, so a damaged one still counts as present; a failure to
// open gives false.
bool HasLayerRoles(const std::string& executable) {
  try {
    return OpenDataResource(executable, kLayerRolesResourceName) != nullptr;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace orvix
