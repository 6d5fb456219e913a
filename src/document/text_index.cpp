/*
 * Searches the text labels of map objects without regard to case. Build copies the object texts,
 * folded, into one long buffer with a zero byte after each, and records where each object's text
 * starts and which entries belong to which layer. Find folds the query through the same table and
 * scans the buffer layer by layer, listing objects with a hit at a word start ahead of those with
 * hits only inside words. Since the buffer is a copy, a search sees the texts as they were at the
 * last Build.
 */
#include "document/text_index.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "document/map_viewer_data.h"
#include "document/map_viewer_layer.h"

namespace orvix {
namespace {

using TByteTable = std::array<unsigned char, 256>;

constexpr TByteTable MakeFoldTable() {
  TByteTable t{};
  for (int i = 0; i < 256; ++i) t[size_t(i)] = static_cast<unsigned char>(i);
  for (int c = 'A'; c <= 'Z'; ++c) t[size_t(c)] = static_cast<unsigned char>(c + 32);
  // The capitals 0xC0..0xDF lie 32 below their small letters, as in ASCII: 0xC0 becomes 0xE0 and
  // 0xDF becomes 0xFF.
  for (int c = 0xC0; c <= 0xDF; ++c) t[size_t(c)] = static_cast<unsigned char>(c + 32);
  // Upper-case letters of the other Cyrillic alphabets in the code page.
  constexpr unsigned char pairs[][2] = {{0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C},
                                        {0x8D, 0x9D}, {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2},
                                        {0xA3, 0xBC}, {0xA5, 0xB4}, {0xAA, 0xBA}, {0xAF, 0xBF},
                                        {0xB2, 0xB3}, {0xBD, 0xBE}};
  for (const auto& p : pairs) t[p[0]] = p[1];
  t[0xA8] = 0xE5;  // Ё -> е
  t[0xB8] = 0xE5;  // ё -> е
  return t;
}

constexpr TByteTable kFoldTable = MakeFoldTable();

// Letters and digits of the folded text; everything else separates words.
constexpr std::array<bool, 256> MakeWordTable() {
  std::array<bool, 256> w{};
  for (int c = '0'; c <= '9'; ++c) w[size_t(c)] = true;
  for (int c = 'a'; c <= 'z'; ++c) w[size_t(c)] = true;
  for (int c = 0xE0; c <= 0xFF; ++c) w[size_t(c)] = true;
  // These are the right-hand values of the pairs in MakeFoldTable; a pair added there needs its
  // target here too, or that letter would split words.
  for (int c : {0x83, 0x90, 0x9A, 0x9C, 0x9D, 0x9E, 0x9F, 0xA2, 0xB3, 0xB4, 0xBA, 0xBC, 0xBE, 0xBF})
    w[size_t(c)] = true;
  return w;
}

constexpr std::array<bool, 256> kWordTable = MakeWordTable();

// Scans for the needle's rarest byte with memchr and compares around it:
// the first byte of a Russian word is often one of the most frequent.
size_t FindIn(std::string_view text, const TTextNeedle& needle, size_t from) {
  const std::string_view n = needle.Text;
  const char rare = n[needle.Rare];
  // p runs over positions of the rare byte, not of the needle's start, so adding needle.Rare keeps
  // every reported start at or after `from`.
  for (size_t p = from + needle.Rare; p < text.size();) {
    const void* q = std::memchr(text.data() + p, rare, text.size() - p);
    if (!q) break;
    const size_t at = size_t(static_cast<const char*>(q) - text.data());
    const size_t start = at - needle.Rare;
    if (start + n.size() <= text.size() && std::memcmp(text.data() + start, n.data(), n.size()) == 0)
      return start;
    p = at + 1;
  }
  return std::string_view::npos;
}

std::string_view TrimBlanks(std::string_view s) {
  // The unsigned cast matters: where char is signed, Cyrillic bytes would be negative and count as
  // blanks.
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

// Maps byte for byte, so the length stays the same and Build can reserve from the unfolded sizes.
std::string FoldCp1251(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = static_cast<char>(kFoldTable[static_cast<unsigned char>(c)]);
  return folded;
}

void TTextIndex::Build(const TMapViewerData& document) {
  FText.clear();
  FByteCounts.fill(0);
  FEntries.clear();
  FLayers.clear();
  size_t bytes = 0, count = 0;
  for (int l = 0; l < document.LayerCount(); ++l) {
    const TMapViewerLayer& layer = document.Layer(l);
    count += size_t(layer.ObjectCount());
    for (int i = 0; i < layer.ObjectCount(); ++i) bytes += layer.ObjectText(i).size() + 1;
  }
  FText.reserve(bytes);
  FEntries.reserve(count);
  for (int l = 0; l < document.LayerCount(); ++l) {
    const TMapViewerLayer& layer = document.Layer(l);
    const size_t begin = FEntries.size();
    for (int i = 0; i < layer.ObjectCount(); ++i) {
      FEntries.push_back({FText.size(), l, i});
      std::string folded = FoldCp1251(layer.ObjectText(i));
      std::replace(folded.begin(), folded.end(), '\0', ' ');  // the zero ends an entry
      FText += folded;
      FText += '\0';
    }
    // A layer without objects still gets a range, with Begin equal to End; searches must skip it,
    // because FEntries[Begin] would then belong to a later layer or lie past the end.
    FLayers.push_back({begin, FEntries.size()});
  }
  for (const char c : FText) ++FByteCounts[static_cast<unsigned char>(c)];
}

// Picks the byte seen least often in the whole buffer, the earliest one on a tie. A byte that
// occurs in no text has count 0 and wins, so the first memchr already ends the search.
TTextNeedle TTextIndex::MakeNeedle(std::string_view folded) const {
  size_t rare = 0;
  for (size_t i = 1; i < folded.size(); ++i)
    if (FByteCounts[static_cast<unsigned char>(folded[i])] < FByteCounts[static_cast<unsigned char>(folded[rare])])
      rare = i;
  return {folded, rare};
}

bool TTextIndex::IsWordStart(size_t position, size_t entryStart) const {
  // The entry start is tested first, which keeps position - 1 from reaching below 0 or into the
  // previous entry.
  return position == entryStart || !kWordTable[static_cast<unsigned char>(FText[position - 1])];
}

void TTextIndex::FindInLayer(const TTextNeedle& needle, const TLayerRange& range, size_t limit,
                             TTextSearchResult& prefix, std::vector<TTextMatch>& inner) const {
  if (range.Begin == range.End) return;
  const std::string_view text(FText);
  // Entries of successive layers adjoin, so this layer's text ends where the next entry starts.
  const size_t end = range.End < FEntries.size() ? FEntries[range.End].Start : FText.size();
  size_t from = FEntries[range.Begin].Start;
  auto entry = FEntries.begin() + std::ptrdiff_t(range.Begin);
  while (from < end) {
    const size_t hit = FindIn(text.substr(0, end), needle, from);
    if (hit == std::string_view::npos || hit >= end) return;
    // The entry holding the hit; neither texts nor the needle hold zero
    // bytes, so a hit never spans two entries.
    entry = std::upper_bound(entry, FEntries.begin() + std::ptrdiff_t(range.End), hit,
                             [](size_t p, const TEntry& e) { return p < e.Start; }) -
            1;
    const size_t entryEnd = text.find('\0', hit);
    bool word = false;
    // A first hit inside a word does not settle the entry: "ford" in "oxford ford" hits at 2, then
    // at 7 after a blank, which makes it a word match.
    for (size_t p = hit; p != std::string_view::npos && p < entryEnd; p = FindIn(text.substr(0, entryEnd), needle, p + 1))
      if (IsWordStart(p, entry->Start)) {
        word = true;
        break;
      }
    const TTextMatch match{entry->Layer, entry->Object, word};
    if (word) {
      if (prefix.Matches.size() == limit) {
        prefix.Truncated = true;
        return;
      }
      prefix.Matches.push_back(match);
    } else if (inner.size() <= limit) {
      inner.push_back(match);
    }
    // Going on behind the terminator yields at most one match per object.
    from = entryEnd + 1;
  }
}

TTextSearchResult TTextIndex::Find(std::string_view query,
                                   const std::function<bool(int)>& layerAllowed,
                                   size_t limit) const {
  TTextSearchResult result;
  std::string needle = FoldCp1251(TrimBlanks(query));
  // A zero left in the needle could match an entry's terminator and join two objects' texts.
  needle.erase(std::remove(needle.begin(), needle.end(), '\0'), needle.end());
  if (needle.empty() || limit == 0) return result;
  std::vector<TTextMatch> inner;
  for (const TLayerRange& range : FLayers) {
    if (range.Begin == range.End) continue;
    if (layerAllowed && !layerAllowed(FEntries[range.Begin].Layer)) continue;
    FindInLayer(MakeNeedle(needle), range, limit, result, inner);
    if (result.Truncated) break;
  }
  // Cannot wrap around, as FindInLayer stops at `limit` word matches. With limit 5, 3 word matches
  // and 4 inner ones, room is 2: two inner matches are added and Truncated is set.
  const size_t room = limit - result.Matches.size();
  if (inner.size() > room || result.Truncated) result.Truncated = true;
  inner.resize(std::min(inner.size(), room));
  result.Matches.insert(result.Matches.end(), inner.begin(), inner.end());
  return result;
}

}  // namespace orvix
