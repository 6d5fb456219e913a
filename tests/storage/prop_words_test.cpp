/*
 * Checks the small text helpers behind stored property names and set values: splitting and joining
 * "component.property" paths, picking words out of a delimited list, and trimming.
 */
#include "storage/prop_words.h"

#include <gtest/gtest.h>

namespace orvix {
namespace {

// Both parts are trimmed before the check for emptiness, so " . " is refused just like a bare
// point. Later points stay in the property part.
TEST(PropWords, PathsSplitAtTheFirstPointAndNeedBothParts) {
  const struct {
    const char* Entry;
    bool Accepted;
    const char* Component;
    const char* Prop;
  } cases[] = {
      {"ListView.Width", true, "ListView", "Width"},
      {" HintManager . Style ", true, "HintManager", "Style"},
      {"Font.Size.Extra", true, "Font", "Size.Extra"},
      {"ListView.", false, "", ""},
      {".Width", false, "", ""},
      {"NoPoint", false, "", ""},
      {" . ", false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Entry);
    QString component, prop;
    EXPECT_EQ(SplitPropPath(QString::fromUtf8(c.Entry), component, prop), c.Accepted);
    // The output strings are checked only after success; a caller should not count on them after a
    // refusal.
    if (c.Accepted) {
      EXPECT_EQ(component, QString::fromUtf8(c.Component));
      EXPECT_EQ(prop, QString::fromUtf8(c.Prop));
    }
  }
  EXPECT_EQ(JoinPropPath("ListView", "Width"), "ListView.Width");
  EXPECT_EQ(JoinPropPath("", "Width"), "");
  EXPECT_EQ(JoinPropPath("ListView", ""), "");
}

// Words and positions are counted from 1, and position 0 means there is no such word. In "[ d , b
// ]" the letter b is the seventh character, so the second word starts at 7. Neighbouring
// delimiters do not make empty words.
TEST(PropWords, WordsAreRunsBetweenAnyDelimiters) {
  const QString delimiters = QStringLiteral(" ,[]");
  const struct {
    const char* Text;
    int Count;
    int SecondStart;
    const char* Second;
  } cases[] = {
      {"[ d , b ]", 2, 7, "b"},
      {"[b,d]", 2, 4, "d"},
      {"one", 1, 0, ""},
      {"", 0, 0, ""},
      {",,, ,", 0, 0, ""},
      {"  alpha,,beta  gamma", 3, 10, "beta"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    const QString text = QString::fromUtf8(c.Text);
    EXPECT_EQ(CountWords(text, delimiters), c.Count);
    EXPECT_EQ(FindWordStart(2, text, delimiters), c.SecondStart);
    EXPECT_EQ(GetWord(2, text, delimiters), QString::fromUtf8(c.Second));
  }
  EXPECT_EQ(GetWord(0, "a b", delimiters), "");
}

TEST(PropWords, TrimRemovesBlanksAndControlCharacters) {
  EXPECT_EQ(TrimText(QString::fromUtf8("\t\r\n  185 \x01")), "185");
  EXPECT_EQ(TrimText(QString::fromUtf8("  Карта района  ")), QString::fromUtf8("Карта района"));
  EXPECT_EQ(TrimText(" \n "), "");
}

}  // namespace
}  // namespace orvix
