#include "base/cp1251.h"

#include <gtest/gtest.h>

namespace orvix {
namespace {

TEST(Cp1251, KnownCharacters) {
  struct Case {
    std::string cp1251, utf8;
  };
  const Case cases[] = {
      {"Map 1", "Map 1"},
      {"\xc0\xff", "Ая"},
      {"\xa8\xb8", "Ёё"},
      {"\x88\xb9", "€№"},
      {"\xab\xbb\x96", "«»–"},
      {"\xbc\xbd\xbe\xbf", "јЅѕї"},  // the Macedonian and Ukrainian letters at the top
      {"\x98", "\xc2\x98"},  // the unassigned byte keeps a code point
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp1251ToUtf8(c.cp1251), c.utf8);
    EXPECT_EQ(Utf8ToCp1251(c.utf8), c.cp1251);
  }
}

TEST(Cp1251, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += char(b);
  EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all)), all);
}

TEST(Cp1251, UnmappableAndMalformedBecomeReplacement) {
  struct Case {
    std::string utf8, cp1251;
  };
  const Case cases[] = {
      {"中", "?"},             // no byte in the code page
      {"😀", "?"},             // four-byte sequence
      {"\xd0", "?"},           // truncated
      {"\xc0\xaf", "?"},       // overlong
      {"\xed\xa0\x80", "?"},   // surrogate
      {"a\xffz", "a?z"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToCp1251(c.utf8), c.cp1251) << c.utf8;
  EXPECT_EQ(Utf8ToCp1251("中", '_'), "_");
}

TEST(Cp1251, CharactersOutsideTheCodePageAreListedOnce) {
  struct Case {
    std::string utf8, missing;
  };
  const Case cases[] = {
      {"пароль №1 «да»", ""},
      {"密码密a码", "密码"},
      {"x😀\xd0", "😀\xef\xbf\xbd"},  // a malformed sequence shows as U+FFFD
  };
  for (const Case& c : cases) EXPECT_EQ(CharactersOutsideCp1251(c.utf8), c.missing) << c.utf8;
}

}  // namespace
}  // namespace orvix
