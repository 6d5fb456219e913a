#include "transliteration/simplified_text.h"

#include <gtest/gtest.h>

#include "base/cp1251.h"

namespace orvix {
namespace {

TEST(SimplifiedText, BestWindows1251Form) {
  struct TCase {
    const char* Utf8;
    const char* Simplified;  // as UTF-8
  } cases[] = {
      // The code page's own characters stay, Russian and Serbian letters included.
      {"Москва, «Ёлки» — №5 €", "Москва, «Ёлки» — №5 €"},
      {"Ђурђевац Џ ї ґ", "Ђурђевац Џ ї ґ"},
      {"", ""},
      // Latin letters lose their diacritics.
      {"Reykjavík", "Reykjavik"},
      {"São Paulo", "Sao Paulo"},
      {"Kokemäenjoki, Dalälven", "Kokemaenjoki, Dalalven"},
      {"Tromsø Straße Łódź Æro", "Tromso Strasse Lodz AEro"},
      {"Côte d’Ivoire", "Cote d’Ivoire"},
      {"Québec", "Quebec"},
      {"Que\u0301bec", "Quebec"},  // decomposed
      // Other scripts become Latin.
      {"Αθήνα", "Athena"},
      {"Θεσσαλονίκη", "Thessalonike"},  // ICU reads η as ē
      // Cyrillic letters outside the code page become the nearest Russian ones.
      {"Қарағанды Өскемен", "Караганды Оскемен"},
      {"Ӑ ӱ", "А у"},
      // Nothing to say: only then "?".
      {"🙂", "?"},
  };
  for (const TCase& c : cases) EXPECT_EQ(Cp1251ToUtf8(SimplifiedCp1251(c.Utf8)), c.Simplified) << c.Utf8;
}

TEST(SimplifiedText, ExactTextsStayByteForByte) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += char(b);
  EXPECT_EQ(SimplifiedCp1251(Cp1251ToUtf8(all)), all);
}

}  // namespace
}  // namespace orvix
