#pragma once
// Finding objects by their text: one folded copy of every object text of the
// map, searched for a substring, with matches at the start of a word first.
// Texts stay Windows-1251 bytes; folding is byte-wise on that code page.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvix {

class TMapViewerData;

// Lower case for Latin and Cyrillic letters of Windows-1251; Ё and ё fold
// to е, since Russian text often writes one for the other.
std::string FoldCp1251(std::string_view text);

struct TTextMatch {
  int Layer = 0;
  int Object = 0;
  // The query starts a word of the text (not only somewhere inside it).
  bool WordPrefix = false;
  bool operator==(const TTextMatch&) const = default;
};

struct TTextSearchResult {
  // Word-prefix matches first, then the others, each in map order.
  std::vector<TTextMatch> Matches;
  // More objects matched than the limit let through.
  bool Truncated = false;
};

// A folded query and the position of its byte least frequent in the texts.
struct TTextNeedle {
  std::string_view Text;
  size_t Rare = 0;
};

// Built once over the document's objects; rebuild after they change.
class TTextIndex {
public:
  void Build(const TMapViewerData& document);
  bool Empty() const { return FEntries.empty(); }
  size_t EntryCount() const { return FEntries.size(); }

  // Query is Windows-1251; blanks around it are ignored and an empty query
  // finds nothing. Layers for which LayerAllowed is false are skipped.
  TTextSearchResult Find(std::string_view query, const std::function<bool(int)>& layerAllowed,
                         size_t Limit) const;

private:
  struct TEntry {
    size_t Start;  // offset of the folded text in FText
    int32_t Layer;
    int32_t Object;
  };
  struct TLayerRange {
    size_t Begin, End;  // entries of one layer
  };
  TTextNeedle MakeNeedle(std::string_view folded) const;
  void FindInLayer(const TTextNeedle& needle, const TLayerRange& range, size_t limit,
                   TTextSearchResult& prefix, std::vector<TTextMatch>& inner) const;
  bool IsWordStart(size_t position, size_t entryStart) const;

  // Folded texts, each followed by a zero byte.
  std::string FText;
  std::vector<TEntry> FEntries;
  std::vector<TLayerRange> FLayers;
  std::array<size_t, 256> FByteCounts{};
};

}  // namespace orvix
