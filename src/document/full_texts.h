#pragma once
// The exact UTF-8 form of map texts that Windows-1251 could hold only in a
// simplified form (a letter the code page lacks). The map stream keeps the
// simplified form for every reader of the format; the exact one travels
// beside it as a resource of its own. A program without the resource, or
// with a damaged one, shows the stream's texts.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/stream.h"

namespace orvix {

class TMapViewerData;

inline constexpr std::string_view kFullTextsResourceName = "ORVIX_FULL_TEXTS";
// A longer resource is no record of ours; it is not read.
inline constexpr size_t kMaxFullTextsBytes = size_t(256) << 20;

// Which text of the map: object k of layer n is {n, k}; a layer's name is
// its object -1; the title and the author are objects 0 and 1 of layer -1.
struct TTextKey {
  int32_t Layer = 0;
  int32_t Object = 0;
  auto operator<=>(const TTextKey&) const = default;
};
inline constexpr TTextKey kTitleKey{-1, 0};
inline constexpr TTextKey kAuthorKey{-1, 1};
inline constexpr TTextKey LayerNameKey(int32_t layer) { return {layer, -1}; }

enum class TFullTextsState {
  None,     // the program carries no full texts
  Loaded,   // read and checked against the map
  Damaged,  // present but ignored: damaged, too large, or not of this map
};

// Texts sorted by key, found by binary search.
class TFullTexts {
public:
  // Adds or replaces the text of `key` (UTF-8). EOrvixError when the texts
  // would pass MaxFullTextsBytes.
  void Set(TTextKey key, std::string_view utf8);
  std::optional<std::string_view> Find(TTextKey key) const;
  // The texts of layers `first` and below now belong to the layer below
  // theirs, as when a layer is inserted at `first`.
  void MoveLayersDown(int32_t first);
  size_t Count() const { return FRecords.size(); }
  bool Empty() const { return FRecords.empty(); }
  // Every key in order, for reports.
  std::vector<TTextKey> Keys() const;

  // The resource's bytes.
  std::string Serialize() const;
  // What Serialize wrote; nothing when the bytes are damaged, longer than
  // MaxFullTextsBytes, hold a text that is not UTF-8, or name a text the map
  // does not have (objectCounts[n]: the objects of layer n).
  static std::optional<TFullTexts> Parse(std::string bytes, std::span<const int> objectCounts);

private:
  struct TRecord {
    TTextKey Key;
    uint32_t Offset = 0;  // into FBytes
    uint32_t Length = 0;
  };
  std::vector<TRecord> FRecords;
  std::string FBytes;
};

// Reads the resource from `stream` (null: the program has none) into the
// document's FullTexts, checked against its layers; sets FullTextsState.
// Never throws for a damaged resource.
void LoadFullTexts(TMapViewerData& document, std::unique_ptr<TStream> stream);
// Reads at most `limit` bytes of a stream; nothing when it holds more or
// cannot be read.
std::optional<std::string> ReadFullTextsBytes(TStream& stream, size_t limit = kMaxFullTextsBytes);

// The texts users see, UTF-8: the full form where there is one, else the
// stream's text converted.
std::string FullTitle(const TMapViewerData& document);
std::string FullAuthor(const TMapViewerData& document);
std::string FullLayerName(const TMapViewerData& document, int layer);
std::string FullObjectText(const TMapViewerData& document, int layer, int object);

}  // namespace orvix
