/*
 * Keeps exact UTF-8 texts in one byte buffer, FBytes, with FRecords as a key-sorted index of
 * offsets into it. LoadFullTexts reads a stream into memory, has Parse check it against the map's
 * layers, and leaves the result and a state in the document. The Full... functions then look a key
 * up and fall back to converting the document's own Windows-1251 text. For writing, Set fills the
 * buffer and Serialize produces the layout that Parse accepts.
 */
#include "document/full_texts.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/cp1251.h"
#include "base/errors.h"
#include "base/utf8.h"
#include "document/map_viewer_data.h"
#include "document/texts.h"

namespace orvix {
namespace {

// The resource: the magic, a record count, the records (layer, object,
// offset, length, each 4 bytes little-endian, offsets counted from the first
// text), then the texts end to end.
constexpr std::array<char, 8> kMagic = {'O', 'R', 'V', 'X', 'F', 'T', 'X', '1'};
// 8 magic bytes and a 4-byte count make 12; with two records the texts start at 12 + 2 * 16 = 44.
constexpr size_t kHeaderBytes = kMagic.size() + 4;
constexpr size_t kRecordBytes = 16;

void PutUint32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}

// The cast to unsigned char stops a byte such as 0xFF from being sign-extended over the higher
// bytes. The caller must make sure that four bytes exist at `at`.
uint32_t GetUint32(std::string_view bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t(static_cast<unsigned char>(bytes[at + size_t(i)])) << (8 * i);
  return v;
}

// DecodeUtf8 moves `pos` on, since the loop has no step of its own. An empty text passes.
bool IsUtf8(std::string_view text) {
  char32_t cp = 0;
  for (size_t pos = 0; pos < text.size();)
    if (!DecodeUtf8(text, pos, cp)) return false;
  return true;
}

// Layer -1 has just the title and the author. A layer of 3 objects takes objects -1 (its name) to
// 2.
bool KeyFitsMap(const TTextKey& key, std::span<const int> objectCounts) {
  if (key.Layer == -1) return key.Object == kTitleKey.Object || key.Object == kAuthorKey.Object;
  if (key.Layer < 0 || size_t(key.Layer) >= objectCounts.size()) return false;
  return key.Object >= -1 && key.Object < objectCounts[size_t(key.Layer)];
}

std::string Converted(std::string_view cp1251) { return Cp1251ToUtf8(cp1251); }

}  // namespace

// Replacing a text redirects its record but leaves the old bytes in FBytes, where they still count
// towards the limit; Serialize leaves them out. The append may move the buffer, so views obtained
// from Find earlier must not be used afterwards.
void TFullTexts::Set(TTextKey key, std::string_view utf8) {
  // No reader would take more; the 32-bit offsets stay within range.
  if (utf8.size() > kMaxFullTextsBytes - std::min(FBytes.size(), kMaxFullTextsBytes))
    throw EOrvixError(document_texts::kFullTextsTooLarge);
  const auto at = std::lower_bound(FRecords.begin(), FRecords.end(), key,
                                   [](const TRecord& r, const TTextKey& k) { return r.Key < k; });
  // The offset has to be taken before the append, while the buffer's size is still the start of
  // the new text.
  const TRecord record{key, uint32_t(FBytes.size()), uint32_t(utf8.size())};
  FBytes.append(utf8);
  if (at != FRecords.end() && at->Key == key) *at = record;
  else FRecords.insert(at, record);
}

// The view points into FBytes and is good only while this object stays unchanged.
std::optional<std::string_view> TFullTexts::Find(TTextKey key) const {
  const auto at = std::lower_bound(FRecords.begin(), FRecords.end(), key,
                                   [](const TRecord& r, const TTextKey& k) { return r.Key < k; });
  if (at == FRecords.end() || at->Key != key) return std::nullopt;
  return std::string_view(FBytes).substr(at->Offset, at->Length);
}

// With `first` 2, layers 1, 2 and 3 become 1, 3 and 4. The title and author stay on layer -1 as
// long as `first` is 0 or more.
void TFullTexts::MoveLayersDown(int32_t first) {
  // Keys keep their order: every moved key stays above the ones left.
  for (TRecord& r : FRecords)
    if (r.Key.Layer >= first) ++r.Key.Layer;
}

std::vector<TTextKey> TFullTexts::Keys() const {
  std::vector<TTextKey> keys;
  keys.reserve(FRecords.size());
  for (const TRecord& r : FRecords) keys.push_back(r.Key);
  return keys;
}

// Offsets are counted anew from the lengths, because those in FRecords may have gaps and follow
// the order of the Set calls. Texts of 5 and 3 bytes get offsets 0 and 5, and the whole resource
// is 44 + 8 = 52 bytes.
std::string TFullTexts::Serialize() const {
  std::string out(kMagic.begin(), kMagic.end());
  PutUint32(out, uint32_t(FRecords.size()));
  uint32_t offset = 0;
  for (const TRecord& r : FRecords) {
    // The index -1 goes out as 0xFFFFFFFF, and Parse casts it back to int32_t.
    PutUint32(out, uint32_t(r.Key.Layer));
    PutUint32(out, uint32_t(r.Key.Object));
    PutUint32(out, offset);
    PutUint32(out, r.Length);
    offset += r.Length;
  }
  for (const TRecord& r : FRecords) out.append(FBytes, r.Offset, r.Length);
  return out;
}

std::optional<TFullTexts> TFullTexts::Parse(std::string bytes, std::span<const int> objectCounts) {
  if (bytes.size() > kMaxFullTextsBytes || bytes.size() < kHeaderBytes ||
      std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0)
    return std::nullopt;
  const size_t count = GetUint32(bytes, kMagic.size());
  // Dividing bounds the count by the bytes present before it is used to multiply or reserve.
  if (count > (bytes.size() - kHeaderBytes) / kRecordBytes) return std::nullopt;
  const size_t textStart = kHeaderBytes + count * kRecordBytes;
  const std::string_view all(bytes);
  TFullTexts texts;
  texts.FRecords.reserve(count);
  // The texts follow one another in the records' order, filling the rest
  // exactly: a changed offset or length cannot point into another text.
  size_t next = 0;
  for (size_t i = 0; i < count; ++i) {
    const size_t at = kHeaderBytes + i * kRecordBytes;
    TRecord r{{int32_t(GetUint32(all, at)), int32_t(GetUint32(all, at + 4))}, GetUint32(all, at + 8),
              GetUint32(all, at + 12)};
    // Keys must strictly increase: this refuses duplicates and gives Find the order its binary
    // search relies on.
    if (!texts.FRecords.empty() && !(texts.FRecords.back().Key < r.Key)) return std::nullopt;
    if (!KeyFitsMap(r.Key, objectCounts) || r.Length == 0) return std::nullopt;
    // The first test must come first: `next` is within the text area, so once the offset equals it
    // the subtraction cannot wrap.
    if (r.Offset != next || r.Length > bytes.size() - textStart - r.Offset) return std::nullopt;
    next += r.Length;
    // FBytes will keep the header and records too, so offsets are rebased to the whole buffer: 5
    // becomes 49 when the texts start at 44.
    r.Offset += uint32_t(textStart);
    if (!IsUtf8(all.substr(r.Offset, r.Length))) return std::nullopt;
    texts.FRecords.push_back(r);
  }
  if (textStart + next != bytes.size()) return std::nullopt;
  // `all` views `bytes`, so the move waits until the checks are done.
  texts.FBytes = std::move(bytes);
  return texts;
}

// The loop ends well only on a read of 0 bytes, so a stream of exactly `limit` bytes needs one
// more read to show its end. One byte more leaves the loop and gives nothing.
std::optional<std::string> ReadFullTextsBytes(TStream& stream, size_t limit) {
  std::string bytes;
  // The buffer grows with what arrives, never to the limit at once.
  const size_t chunk = std::min<size_t>(limit + 1, 1 << 20);
  try {
    while (bytes.size() <= limit) {
      const size_t filled = bytes.size();
      bytes.resize(filled + chunk);
      const size_t n = stream.Read(bytes.data() + filled, chunk);
      // A short read is normal; the unfilled tail is cut off so that the next read continues right
      // behind the data.
      bytes.resize(filled + n);
      if (n == 0) return bytes;
    }
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

// The map's layers must be loaded first, since the keys are checked against their object counts.
// The old texts are dropped before anything is read, so a failed load cannot leave those of an
// earlier map.
void LoadFullTexts(TMapViewerData& document, std::unique_ptr<TStream> stream) {
  document.FullTexts = {};
  document.FullTextsState = TFullTextsState::None;
  if (!stream) return;
  std::vector<int> objectCounts;
  for (int i = 0; i < document.LayerCount(); ++i) objectCounts.push_back(document.Layer(i).ObjectCount());
  std::optional<std::string> bytes = ReadFullTextsBytes(*stream);
  std::optional<TFullTexts> texts = bytes ? TFullTexts::Parse(std::move(*bytes), objectCounts) : std::nullopt;
  document.FullTextsState = texts ? TFullTextsState::Loaded : TFullTextsState::Damaged;
  if (texts) document.FullTexts = std::move(*texts);
}

std::string FullTitle(const TMapViewerData& document) {
  const auto full = document.FullTexts.Find(kTitleKey);
  return full ? std::string(*full) : Converted(document.Title);
}

std::string FullAuthor(const TMapViewerData& document) {
  const auto full = document.FullTexts.Find(kAuthorKey);
  return full ? std::string(*full) : Converted(document.Author);
}

std::string FullLayerName(const TMapViewerData& document, int layer) {
  const auto full = document.FullTexts.Find(LayerNameKey(layer));
  return full ? std::string(*full) : Converted(document.Layer(layer).Name);
}

// An object of -1 would find the layer's name, so callers pass indices from 0.
std::string FullObjectText(const TMapViewerData& document, int layer, int object) {
  const auto full = document.FullTexts.Find({layer, object});
  return full ? std::string(*full) : Converted(document.Layer(layer).ObjectText(object));
}

}  // namespace orvix
