/*
 * Checks how values, length-prefixed strings, signatures, versions and ten-byte extended numbers
 * are stored in a stream and read back. Most tests write to a TMemoryStream, return to position 0,
 * because reading and writing share one position, and then compare the value and often the bytes
 * consumed. Two small fake streams supply a short write and a device error. Error texts are
 * compared word for word, so rewording a message means changing these tests.
 */
#include "base/stream_io.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/errors.h"
#include "base/memory_stream.h"

namespace orvix {
namespace {

TMemoryStream StreamOf(std::initializer_list<uint8_t> bytes) { return TMemoryStream(std::vector<uint8_t>(bytes)); }

// Builds a string record whose length prefix need not agree with the text after it, which
// WriteStreamString would not produce, and rewinds it for reading.
TMemoryStream StreamWithLength(int32_t n, size_t textBytes) {
  TMemoryStream s;
  WriteStreamInteger(s, n);
  std::vector<uint8_t> text(textBytes, 'a');
  if (textBytes) s.Write(text.data(), text.size());
  s.SetPosition(0);
  return s;
}

// A sink that accepts only part of each write, like a full disk.
class THalfWriteStream : public TStream {
public:
  size_t Read(void*, size_t) override { return 0; }
  // Of a four-byte integer it reports two bytes taken, which the writer must notice.
  size_t Write(const void*, size_t count) override { return count / 2; }
};

// A source that fails like a device, reporting the reason through errno.
class TFailingStream : public TStream {
public:
  size_t Read(void*, size_t) override {
    errno = EIO;
    return 0;
  }
  size_t Write(const void*, size_t) override { return 0; }
};

TEST(StreamPrimitives, ValuesRoundTripLittleEndian) {
  TMemoryStream s;
  WriteStreamInteger(s, -2);
  WriteStreamInteger(s, int32_t(0xFF000005u));
  WriteStreamByte(s, 200);
  WriteStreamBoolean(s, true);
  WriteStreamDouble(s, -1.5e-300);
  WriteStreamString(s, "\xcf\xf0\xe8");
  WriteStreamString(s, "");
  // The three-character string takes 4 + 3 bytes and the empty one only its length, 29 bytes in
  // all.
  EXPECT_EQ(s.Size(), 4u + 4 + 1 + 1 + 8 + 7 + 4);
  // -2 is 0xFFFFFFFE, so its low byte 0xFE comes first; byte 7 is the top byte of 0xFF000005.
  EXPECT_EQ(s.Bytes()[0], 0xFE);
  EXPECT_EQ(s.Bytes()[7], 0xFF);

  s.SetPosition(0);
  EXPECT_EQ(ReadStreamInteger(s), -2);
  EXPECT_EQ(uint32_t(ReadStreamInteger(s)), 0xFF000005u);
  EXPECT_EQ(ReadStreamByte(s), 200);
  EXPECT_EQ(ReadStreamBoolean(s), 1);
  EXPECT_EQ(ReadStreamDouble(s), -1.5e-300);
  EXPECT_EQ(ReadStreamString(s), "\xcf\xf0\xe8");
  EXPECT_EQ(ReadStreamString(s), "");
  EXPECT_EQ(s.Position(), s.Size());
}

// A stored 2 comes back as 2, not folded to 1, so compare the result with zero rather than with 1.
TEST(StreamPrimitives, BooleanKeepsTheRawByte) {
  TMemoryStream s = StreamOf({2});
  EXPECT_EQ(ReadStreamBoolean(s), 2);
}

TEST(StreamPrimitives, StringLengths) {
  struct Case {
    int32_t length;
    size_t textBytes;
    bool ok;
    size_t consumed;
  };
  // Zero and negative lengths give an empty string and use only the 4-byte prefix. A length over
  // the limit fails before any text is read, leaving position 4; a length of 5 with 4 bytes
  // present fails at 8.
  const Case cases[] = {
      {0, 0, true, 4},
      {-1, 3, true, 4},
      {std::numeric_limits<int32_t>::min(), 3, true, 4},
      {kMaxStreamStringLength, size_t(kMaxStreamStringLength), true, 4 + size_t(kMaxStreamStringLength)},
      {kMaxStreamStringLength + 1, size_t(kMaxStreamStringLength) + 1, false, 4},
      {5, 4, false, 8},  // the stream ends inside the text
      {std::numeric_limits<int32_t>::max(), 10, false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    TMemoryStream s = StreamWithLength(c.length, c.textBytes);
    if (c.ok) {
      EXPECT_EQ(ReadStreamString(s).size(), c.length > 0 ? size_t(c.length) : 0);
    } else {
      // Caught by hand because the text is checked too; ADD_FAILURE reports a read that did not
      // throw.
      try {
        ReadStreamString(s);
        ADD_FAILURE() << "no error";
      } catch (const EStreamError& e) {
        EXPECT_STREQ(e.what(), "Ошибка чтения из потока");
      }
    }
    EXPECT_EQ(s.Position(), c.consumed);
  }
}

TEST(StreamPrimitives, ShortTransfersRaiseTheirErrors) {
  TMemoryStream three = StreamOf({1, 2, 3});
  EXPECT_THROW(ReadStreamInteger(three), EStreamError);
  TMemoryStream empty;
  EXPECT_THROW(ReadStreamByte(empty), EStreamError);
  EXPECT_THROW(ReadStreamDouble(empty), EStreamError);
  EXPECT_THROW(ReadStreamExtended(empty), EStreamError);

  THalfWriteStream sink;
  try {
    WriteStreamInteger(sink, 1);
    ADD_FAILURE() << "no error";
  } catch (const EStreamError& e) {
    EXPECT_STREQ(e.what(), "Ошибка записи в поток");
  }
}

TEST(StreamPrimitives, SystemErrorTextOnlyWhenTheStreamSetsOne) {
  TMemoryStream empty;
  // The empty stream sets no errno, so this old value must not reach the message.
  errno = ENOENT;  // stale, from some earlier call
  try {
    ReadStreamInteger(empty);
    ADD_FAILURE() << "no error";
  } catch (const EStreamError& e) {
    EXPECT_STREQ(e.what(), "Ошибка чтения из потока");
  }
  TFailingStream failing;
  try {
    ReadStreamInteger(failing);
    ADD_FAILURE() << "no error";
  } catch (const EStreamError& e) {
    // The system's text follows a carriage return, in brackets. It is taken from strerror because
    // its wording varies by platform.
    const std::string expected = std::string("Ошибка чтения из потока\r(") + std::strerror(EIO) + ")";
    EXPECT_EQ(e.what(), expected);
  }
}

TEST(StreamPrimitives, Signature) {
  struct Case {
    std::string stored, signature, alt;
    bool match;
  };
  const Case cases[] = {
      {"Map", "Map", "", true},
      {"map", "Map", "", false},  // case-sensitive
      {"", "Map", "", false},     // an empty alternative is not compared
      {"Old", "Map", "Old", true},
      {"Other", "Map", "Old", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    TMemoryStream s;
    WriteStreamString(s, c.stored);
    // A marker after the string: reading 7 back shows that exactly the string was consumed.
    WriteStreamByte(s, 7);
    s.SetPosition(0);
    EXPECT_EQ(CheckStreamSignature(s, c.signature, c.alt), c.match);
    EXPECT_EQ(ReadStreamByte(s), 7);  // positioned after the string either way
  }
}

TEST(StreamPrimitives, VersionCheck) {
  // The limit is 2: an equal version passes, and so do lower, zero and negative ones.
  for (int32_t v : {2, 1, 0, -5}) {
    TMemoryStream s;
    WriteStreamInteger(s, v);
    s.SetPosition(0);
    // Differs from each version tried, so a match proves that the call stored the value.
    int32_t read = 99;
    EXPECT_NO_THROW(CheckStreamVersion(s, read, 2, "x"));
    EXPECT_EQ(read, v);
  }
  // With either of these limits even version 1000 is accepted.
  for (int32_t maxVersion : {kNoVersionCheck, std::numeric_limits<int32_t>::min()}) {
    TMemoryStream s;
    WriteStreamInteger(s, 1000);
    s.SetPosition(0);
    int32_t read = 0;
    EXPECT_NO_THROW(CheckStreamVersion(s, read, maxVersion, "x"));
  }
  struct Case {
    std::string name, shown;
  };
  // The name is trimmed at both ends and put in brackets; a blank or empty one becomes the bare
  // word "объекта".
  const Case cases[] = {
      {"содержимое карты для вьюера", "[содержимое карты для вьюера]"},
      {" \t\r\nслой \n", "[слой]"},
      {"   ", "объекта"},
      {"", "объекта"},
  };
  for (const Case& c : cases) {
    TMemoryStream s;
    WriteStreamInteger(s, 3);
    s.SetPosition(0);
    int32_t read = 0;
    try {
      CheckStreamVersion(s, read, 2, c.name);
      ADD_FAILURE() << "no error";
    } catch (const EVersionMismatch& e) {
      EXPECT_EQ(e.what(), "Необходимо обновить версию программы, т.к. произошла ошибка версии при считывании " + c.shown);
    }
    // The version is stored before the error is raised, so the caller can still see it.
    EXPECT_EQ(read, 3);
  }
}

TEST(StreamPrimitives, ExtendedKeepsTheX87Layout) {
  // 1.0: mantissa 0x8000000000000000, exponent 0x3FFF.
  const TExtended one = TExtended::FromLongDouble(1.0L);
  // Low byte first: the mantissa's top byte 0x80 comes eighth, then the exponent 0x3FFF as FF 3F.
  const std::array<uint8_t, 10> oneBytes = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
  EXPECT_EQ(one.Bytes, oneBytes);
  // The last value is too small for a double, so its trace prints 0; it shows that nothing passes
  // through double on the way.
  for (long double v : {0.0L, 1.0L, -2.5L, 1e300L, 3.141592653589793238L, 1e-4940L}) {
    SCOPED_TRACE(double(v));
    TMemoryStream s;
    WriteStreamExtended(s, TExtended::FromLongDouble(v));
    s.SetPosition(0);
    EXPECT_EQ(ReadStreamExtended(s).ToLongDouble(), v);
  }
  EXPECT_TRUE(std::isinf(TExtended::FromLongDouble(-HUGE_VALL).ToLongDouble()));
  // NaN is unequal even to itself, so the equality check in the loop could not cover it.
  EXPECT_TRUE(std::isnan(TExtended::FromLongDouble(NAN).ToLongDouble()));
}

}  // namespace
}  // namespace orvix
