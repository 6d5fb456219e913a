// The writer refuses what the format cannot store, naming it (and the layer
// it is in), instead of writing a map that cannot be read back.

#include "document/write_limits.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "base/cp1251.h"
#include "base/errors.h"
#include "base/memory_stream.h"
#include "document/map_viewer_data.h"

namespace orvix {
namespace {

// An empty result means that the map was written. Exceptions other than EStreamError pass through
// and fail the test.
std::string WriteError(const TMapViewerData& doc) {
  TMemoryStream out;
  try {
    doc.WriteContent(out);
  } catch (const EStreamError& e) {
    return e.what();
  }
  return {};
}

TEST(WriteLimits, CountsBeyondTheIntegerAreRefused) {
  // 2147483647 is the last count accepted; one more must raise, not wrap to a negative number.
  constexpr size_t max = size_t(std::numeric_limits<int32_t>::max());
  EXPECT_EQ(CheckedCount(max, "x"), std::numeric_limits<int32_t>::max());
  try {
    CheckedCount(max + 1, "размер рисунка в байтах");  // a 2 GiB picture
    FAIL();
  } catch (const EStreamError& e) {
    EXPECT_EQ(std::string(e.what()),
              "размер рисунка в байтах: 2147483648 — больше, чем может хранить формат карты (не более 2147483647)");
  }
}

TEST(WriteLimits, OverlongStringsAreNamed) {
  // One byte over the limit of 8388608. In Windows-1251 the byte 0xC0 is the Cyrillic capital А,
  // which is why the layer name in the message is a row of them.
  const std::string tooLong(8388609, '\xc0');
  struct Case {
    void (*damage)(TMapViewerData&, const std::string&);
    const char* expected;
  };
  const Case cases[] = {
      {[](TMapViewerData& d, const std::string& s) { d.Title = s; }, "длина заголовка карты в байтах: 8388609"},
      {[](TMapViewerData& d, const std::string& s) { d.Layer(1).Name = s; }, "Слой 1 «АААААААААААААААААААААААААААААААААААААААААААААААААААААААААААА…»: длина имени слоя"},
      {[](TMapViewerData& d, const std::string& s) { d.Layer(0).AddObject(NewPointShape(&d.Layer(0).Heap()), s); },
       "Слой 0 «Слой»: длина текста объекта"},
  };
  for (const Case& c : cases) {
    TMapViewerData doc;
    doc.SetLayerCount(2);
    c.damage(doc, tooLong);
    const std::string message = WriteError(doc);
    // Compares only the start of the message, and prints just 300 characters of it on failure
    // because the text at fault may be huge.
    EXPECT_EQ(message.rfind(c.expected, 0), 0u) << message.substr(0, 300);
  }
  TMapViewerData fits;
  // Exactly at the limit, so this one must be written.
  fits.Title = std::string(8388608, 'a');
  EXPECT_EQ(WriteError(fits), "");
}

}  // namespace
}  // namespace orvix
