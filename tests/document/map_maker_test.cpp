// The maker's addresses travel as text beside the map and go to the browser
// and the mail program: only well-formed ones are kept.

#include <gtest/gtest.h>

#include "document/map_maker.h"

namespace orvix {
namespace {

// Each address is tested against both predicates, so the table also shows that no listed text
// passes as both. A web address needs a host after the scheme and no blanks or tabs; a mail
// address needs one @ with text before it, and no query part.
TEST(MapMakerTest, OnlyAddressesThatCannotChangeWhatIsStartedAreKept) {
  const struct {
    const char* Text;
    bool Web, Mail;
  } cases[] = {
      {"https://maps.example.ru/", true, false},
      {"http://example.org/path?q=1", true, false},
      {"maps@example.ru", false, true},
      {"javascript:alert(1)", false, false},
      {"file:///etc/passwd", false, false},
      {"https://", false, false},
      {"https://a b", false, false},
      {"https://a\tb", false, false},
      {"a@b?subject=x", false, false},
      {"a@b@c", false, false},
      {"@b", false, false},
      {"mailto:a@b", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(IsWebAddress(c.Text), c.Web);
    EXPECT_EQ(IsMailAddress(c.Text), c.Mail);
  }
}

// Entries are judged one by one: the rejected website leaves the email beside it intact, and the
// unknown key is passed over. Both line endings occur in the input.
TEST(MapMakerTest, TheTextFormReadsBackAndDropsWhatIsNotAnAddress) {
  const TMapMaker maker{"https://maps.example.ru/", "maps@example.ru"};
  const TMapMaker read = ParseMapMaker(FormatMapMaker(maker));
  EXPECT_EQ(read.WebSite, maker.WebSite);
  EXPECT_EQ(read.EMail, maker.EMail);
  const TMapMaker bad = ParseMapMaker("website=javascript:x\r\nemail=a@b\r\nother=1\n");
  EXPECT_EQ(bad.WebSite, "");
  EXPECT_EQ(bad.EMail, "a@b");
  EXPECT_TRUE(ParseMapMaker("").Empty());
}

}  // namespace
}  // namespace orvix
