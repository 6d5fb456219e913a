/*
 * Builds a text index over a small two-layer document and checks which objects a query finds, in
 * what order, and how the limit and the layer filter change that. Queries and stored texts both
 * pass through Utf8ToCp1251, so the index works on single-byte text. A match names the layer, the
 * object's index in it, and whether the hit is at the start of a word.
 */
#include "document/text_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp1251.h"
#include "document/map_viewer_data.h"

namespace orvix {
namespace {

// Texts are given in UTF-8 for reading and stored as the map stores them.
class TextIndex : public ::testing::Test {
protected:
  void SetUp() override {
    FDocument.SetLayerCount(2);
    Add(0, "Париж");           // 0:0
    Add(0, "Большой Париж");   // 0:1
    Add(0, "Непарный");        // 0:2
    Add(1, "ЁЛКИНО");          // 1:0
    Add(1, "Paris, Texas");    // 1:1
    Add(1, "Порт-Артур");      // 1:2
    // Comes after the last Add, so that the index is built over all six texts.
    FIndex.Build(FDocument);
  }
  void Add(int Layer, const char* Utf8) {
    TMapViewerLayer& layer = FDocument.Layer(Layer);
    // The shape comes from the heap of the layer that is to hold it.
    layer.AddObject(NewShape(&layer.Heap(), 0, 0, skPoint), Utf8ToCp1251(Utf8));
  }
  TTextSearchResult Find(const char* Utf8, size_t Limit = 100,
                         std::function<bool(int)> Allowed = nullptr) const {
    return FIndex.Find(Utf8ToCp1251(Utf8), Allowed, Limit);
  }
  TMapViewerData FDocument;
  TTextIndex FIndex;
};

TEST_F(TextIndex, FoldsCaseOfBothAlphabetsAndYo) {
  struct TCase {
    const char* Query;
    std::vector<TTextMatch> Expected;
  };
  const TCase cases[] = {
      // Word starts first in map order, then matches inside a word.
      {"пар", {{0, 0, true}, {0, 1, true}, {0, 2, false}}},
      {"  ПАРИЖ ", {{0, 0, true}, {0, 1, true}}},
      {"елк", {{1, 0, true}}},
      {"ёлкино", {{1, 0, true}}},
      {"PARIS", {{1, 1, true}}},
      {"tex", {{1, 1, true}}},
      {"артур", {{1, 2, true}}},
      {"рт", {{1, 2, false}}},
      {"лондон", {}},
      {"", {}},
      {"   ", {}},
  };
  for (const TCase& c : cases) EXPECT_EQ(Find(c.Query).Matches, c.Expected) << c.Query;
}

TEST_F(TextIndex, LimitKeepsWordStartsAndSaysSo) {
  // Three objects match. A limit of 2 drops the match inside a word and sets Truncated; a limit of
  // exactly 3 loses nothing and leaves it clear.
  const TTextSearchResult two = Find("пар", 2);
  EXPECT_EQ(two.Matches, (std::vector<TTextMatch>{{0, 0, true}, {0, 1, true}}));
  EXPECT_TRUE(two.Truncated);
  EXPECT_FALSE(Find("пар", 3).Truncated);
  EXPECT_TRUE(Find("пар", 0).Matches.empty());
}

TEST_F(TextIndex, SkipsLayersNotAllowed) {
  const auto onlySecond = [](int Layer) { return Layer == 1; };
  // The filter matters here because a text in layer 0 also contains the letter.
  EXPECT_EQ(Find("о", 100, onlySecond).Matches,
            (std::vector<TTextMatch>{{1, 0, false}, {1, 2, false}}));
}

TEST(TextIndexBytes, ZeroBytesInTextsOrQueryDoNotSplitOrDuplicate) {
  TMapViewerData document;
  document.SetLayerCount(1);
  TMapViewerLayer& layer = document.Layer(0);
  // The explicit length keeps the zero byte and what follows it. The query occurs twice in this
  // text, yet the object is reported once.
  layer.AddObject(NewShape(&layer.Heap(), 0, 0, skPoint), std::string("ab\0ab", 5));
  TTextIndex index;
  index.Build(document);
  EXPECT_EQ(index.Find("ab", nullptr, 10).Matches, (std::vector<TTextMatch>{{0, 0, true}}));
  EXPECT_EQ(index.Find(std::string("b\0", 2), nullptr, 10).Matches.size(), 1u);
}

}  // namespace
}  // namespace orvix
