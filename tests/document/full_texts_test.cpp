/*
 * Checks the record that carries a map's full UTF-8 texts beside the CP1251 ones in the map
 * stream. Sample builds one set of texts, which the tests serialise, read back, damage and attach
 * to a document. Parse also takes the object count of each layer, because a key is valid only for
 * a map that has that layer and object. The last test follows the texts into a document, where a
 * missing text or a refused record gives way to what the map itself holds.
 */
#include "document/full_texts.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/cp1251.h"
#include "base/memory_stream.h"
#include "document/map_viewer_data.h"

namespace orvix {
namespace {

// A map of two layers with two objects and none.
const int kCounts[] = {2, 0};

TFullTexts Sample() {
  TFullTexts texts;
  texts.Set({0, 1}, "São Paulo");  // out of order on purpose
  texts.Set(kTitleKey, "Ísland");
  texts.Set(LayerNameKey(1), "Πόλεις");
  texts.Set({0, 0}, "Reykjavík");
  texts.Set({0, 1}, "São Paulo, SP");  // replaces
  return texts;
}

TEST(FullTextsRecord, RoundTripFindsEachTextByKey) {
  const std::optional<TFullTexts> read = TFullTexts::Parse(Sample().Serialize(), kCounts);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Count(), 4u);
  EXPECT_EQ(read->Find(kTitleKey), "Ísland");
  EXPECT_EQ(read->Find(LayerNameKey(1)), "Πόλεις");
  EXPECT_EQ(read->Find({0, 0}), "Reykjavík");
  EXPECT_EQ(read->Find({0, 1}), "São Paulo, SP");
  EXPECT_FALSE(read->Find(kAuthorKey));
  EXPECT_FALSE(read->Find({1, 0}));
  // Keys come back sorted whatever the order of the Set calls, and {0, 1} appears once although it
  // was set twice.
  EXPECT_EQ(read->Keys(), (std::vector<TTextKey>{kTitleKey, {0, 0}, {0, 1}, LayerNameKey(1)}));
  EXPECT_TRUE(TFullTexts::Parse(TFullTexts().Serialize(), {}));
}

// Offsets of the resource: the record count at 8, record i at 12 + 16 i
// (layer, object, offset, length), the texts after the last record.
void PutInt(std::string& b, size_t at, uint32_t v) {
  // The lowest byte goes first, so 0x10000000 is stored as 00 00 00 10. The string is not grown:
  // at + 4 must lie within it.
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
}

TEST(FullTextsRecord, DamagedOrForeignRecordsAreRefused) {
  const std::string good = Sample().Serialize();
  const size_t texts = 12 + 16 * 4;
  // Record 0 is the title, 1 and 2 are objects {0, 0} and {0, 1}, and 3 is the name of layer 1, so
  // 12 + 32 + 4 is the object number of record 2. A count of 0x10000000 times 16 bytes is 2^32,
  // which wraps to 0 in 32 bits. The last two cases leave the bytes whole and change the map; the
  // explicit {} there means no layers, not the default counts.
  struct TCase {
    const char* What;
    std::function<void(std::string&)> Damage;
    std::vector<int> Counts = {2, 0};
  } cases[] = {
      {"empty", [](std::string& b) { b.clear(); }},
      {"cut in the records", [](std::string& b) { b.resize(30); }},
      {"cut in the texts", [](std::string& b) { b.pop_back(); }},
      {"magic", [](std::string& b) { b[0] = 'X'; }},
      {"more records than bytes", [](std::string& b) { PutInt(b, 8, 0x10000000); }},
      {"keys out of order", [](std::string& b) { PutInt(b, 12 + 16 + 4, 1), PutInt(b, 12 + 32 + 4, 0); }},
      {"the same key twice", [](std::string& b) { PutInt(b, 12 + 32 + 4, 0); }},
      {"a layer the map lacks", [](std::string& b) { PutInt(b, 12 + 48, 2); }},
      {"a document text other than title and author", [](std::string& b) { PutInt(b, 12 + 4, 2); }},
      {"an empty text", [](std::string& b) { PutInt(b, 12 + 12, 0); }},
      {"a text beyond the end", [](std::string& b) { PutInt(b, 12 + 8, 0xFFFFFFF0); }},
      {"a length beyond the end", [](std::string& b) { PutInt(b, 12 + 48 + 12, 0xFFFFFFFF); }},
      {"not UTF-8", [texts](std::string& b) { b[texts] = '\xff'; }},
      {"an object the map lacks", [](std::string&) {}, {1, 0}},
      {"a map without layers", [](std::string&) {}, {}},
  };
  for (const TCase& c : cases) {
    std::string bytes = good;
    c.Damage(bytes);
    EXPECT_FALSE(TFullTexts::Parse(bytes, c.Counts)) << c.What;
  }
}

TEST(FullTextsRecord, ReadingStopsPastTheLimit) {
  TMemoryStream exact(std::string(100, 'a')), longer(std::string(101, 'a'));
  EXPECT_EQ(ReadFullTextsBytes(exact, 100), std::string(100, 'a'));
  EXPECT_FALSE(ReadFullTextsBytes(longer, 100));
}

TEST(FullTextsRecord, DocumentShowsFullFormsAndFallsBackToTheStream) {
  TMapViewerData doc;
  doc.Title = Utf8ToCp1251("Island");
  doc.SetLayerCount(2);
  for (const char* text : {"Reykjavik", "Sao Paulo"})
    doc.Layer(0).AddObject(NewShape(&doc.Layer(0).Heap(), 0, 0, skPoint), text);
  LoadFullTexts(doc, std::make_unique<TMemoryStream>(Sample().Serialize()));
  EXPECT_EQ(doc.FullTextsState, TFullTextsState::Loaded);
  EXPECT_EQ(FullTitle(doc), "Ísland");
  // The sample has no author and no name for layer 0, so this and the layer name below come from
  // the document's own fields.
  EXPECT_EQ(FullAuthor(doc), "ООО \"ОрвиксСофт\"");
  EXPECT_EQ(FullObjectText(doc, 0, 1), "São Paulo, SP");
  EXPECT_EQ(FullLayerName(doc, 0), "Слой");

  // A refused record must also drop the texts loaded before it, or the accented title would still
  // be shown.
  LoadFullTexts(doc, std::make_unique<TMemoryStream>(std::string("ORVXFTX1 damaged")));
  EXPECT_EQ(doc.FullTextsState, TFullTextsState::Damaged);
  EXPECT_EQ(FullTitle(doc), "Island");
  EXPECT_EQ(FullObjectText(doc, 0, 1), "Sao Paulo");
  LoadFullTexts(doc, nullptr);
  EXPECT_EQ(doc.FullTextsState, TFullTextsState::None);
}

}  // namespace
}  // namespace orvix
