#pragma once
// Which layers of a packed map are not list entries of their own: the label
// layers of a scale band, or a band's detail drawing of a layer, each
// belonging to one list entry (a layer of shapes). Other readers see every
// layer as a layer; the viewer hides these from its list and shows them with
// their owner. The map's format has no place for this, so a packed viewer
// carries it as a small resource of its own after the map.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvix {

inline constexpr std::string_view kLayerRolesResourceName = "ORVIX_LAYER_ROLES";
// A longer resource is no roles record; it is not read.
inline constexpr size_t kMaxLayerRolesBytes = 1 << 20;

enum class TLayerRole { Entry, Labels, Detail };

// One entry per layer of the map, in the map's order.
struct TLayerRoles {
  std::vector<TLayerRole> Roles;
  std::vector<int32_t> Owners;  // the owning entry's layer index; -1 for an entry

  bool Empty() const { return Roles.empty(); }
  int32_t OwnerOf(int layer) const { return layer >= 0 && size_t(layer) < Owners.size() ? Owners[size_t(layer)] : -1; }
  // Marks `layer` as belonging to `owner`, growing the lists as needed.
  void Set(int layer, TLayerRole role, int32_t owner);
};

// The resource's text: a header line, then "labels LAYER OWNER" or
// "detail LAYER OWNER" for each layer that is not an entry.
std::string FormatLayerRoles(const TLayerRoles& roles);
// What FormatLayerRoles wrote, for a map of `layerCount` layers; nothing when
// the text is damaged in any way (a layer named twice or out of range, an
// owner that is not an entry), so that a map never loses a list entry to it.
std::optional<TLayerRoles> ParseLayerRoles(std::string_view text, int layerCount);

// The roles a packed viewer carries; nothing when it has none, or when they
// cannot be read or do not fit its map.
std::optional<TLayerRoles> ReadLayerRoles(const std::string& executable, int layerCount);
std::optional<TLayerRoles> ReadOwnLayerRoles(int layerCount);
// Whether the executable carries a roles resource at all (read or not).
bool HasLayerRoles(const std::string& executable);

}  // namespace orvix
