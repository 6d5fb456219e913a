// Map texts of megabytes reach the window system only cut to a sane length,
// while the document keeps them whole.

#include "viewer/shown_text.h"

#include <QListView>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/memory_stream.h"
#include "document/map_viewer_data.h"
#include "qt_test_support.h"
#include "viewer/main_window.h"
#include "viewer/map_viewer.h"

namespace orvix {
namespace {

const QChar kEllipsis(0x2026);

TEST(ShownText, CutsLongTextsWithAnEllipsis) {
  struct Case {
    std::string cp1251;
    int maxChars;
    QString expected;
  };
  const Case cases[] = {
      {"\xCA\xE0\xF0\xF2\xE0", 5, QString::fromUtf8("Карта")},          // fits exactly
      {"\xCA\xE0\xF0\xF2\xE0", 4, QString::fromUtf8("Кар") + kEllipsis},
      {std::string(8388608, '\xC0'), 256, QString(255, QChar(0x0410)) + kEllipsis},
      {"", 10, QString()},
  };
  for (const Case& c : cases) EXPECT_EQ(ShownMapText(c.cp1251, c.maxChars), c.expected) << c.maxChars;
  // A character outside the basic plane is never cut in half.
  const QString emoji = QString::fromUtf8("ab😀");
  EXPECT_EQ(ShownText(emoji, 4), emoji);
  EXPECT_EQ(ShownText(emoji, 3), QString("ab") + kEllipsis);
  EXPECT_EQ(ShownText(QString::fromUtf8("a😀b"), 3), QString("a") + kEllipsis);
}

std::vector<uint8_t> HostileMap(const char* name) {
  std::ifstream in(std::filesystem::path(ORVIX_SOURCE_DIR) / "tests/document/data/hostile" / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The longest title and the longest layer names the format allows: the
// window opens with them shortened.
TEST(ShownText, HostileMapsOpenWithShortenedTexts) {
  for (const char* name : {"F1-title-8388608-cyrillic.orvmap", "F2-100-layers-8MB-names.orvmap"}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> map = HostileMap(name);
    ASSERT_FALSE(map.empty());
    TOrvixViewerForm form({[map] { return std::make_unique<TMemoryStream>(map); },
                           [](const QString&, const std::string&) { return true; }});
    form.show();
    EXPECT_TRUE(form.Initialized);
    EXPECT_LE(form.windowTitle().size(), kShortShownLength);
    for (int i = 0; i < test::ListRows(*form.ListView); ++i) EXPECT_LE(test::ListText(*form.ListView, i).size(), kShortShownLength);
    const TMapViewerData& document = *form.MapViewer->Document();
    EXPECT_GE(document.Title.size() + (document.LayerCount() > 0 ? document.Layer(0).Name.size() : 0), 8388608u);
  }
}

}  // namespace
}  // namespace orvix
