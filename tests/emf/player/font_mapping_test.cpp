// Which installed family plays a face that pictures from other systems name.

#include "playback_helpers.h"

#include "emf/player/font_mapping.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>

namespace orvix::emf {
namespace {

// Each row passes a face and its family flags to SubstituteFamilies, then lets Qt resolve the
// returned list. The result therefore depends on the installed fonts as well as on the mapping,
// and the rows need the Liberation families to be present.
TEST(FontMappingTest, FacesMapToTheirInstalledStandIns) {
  struct Case {
    const char* face;
    bool fixedPitch;
    bool serif;
    const char* family;  // first family tried, and the one drawn
  };
  const Case cases[] = {
      {"Helvetica", false, true, "Liberation Sans"},  // a roman family flag does not make it serif
      {"Arial", false, false, "Liberation Sans"},
      {"Times New Roman", false, true, "Liberation Serif"},
      {"Times", false, false, "Liberation Serif"},
      {"Times-Roman", false, false, "Liberation Serif"},
      {"Times-BoldItalic", false, false, "Liberation Serif"},
      {"Helvetica-BoldOblique", false, false, "Liberation Sans"},
      {"Courier", false, false, "Liberation Mono"},
      {"Courier-Oblique", false, false, "Liberation Mono"},
      {"  courier new ", false, false, "Liberation Mono"},
      // Unknown or no face: the family flags decide.
      {"", true, false, "Liberation Mono"},
      {"", false, true, "Liberation Serif"},
      {"No Such Face", false, true, "Liberation Serif"},
      {"No-Such-Face", false, false, "Liberation Sans"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    const QStringList families = SubstituteFamilies(QString::fromLatin1(c.face), c.fixedPitch, c.serif);
    ASSERT_FALSE(families.isEmpty());
    QFont font;
    font.setFamilies(families);
    // QFontInfo reports the family Qt matched, while QFont::family() would only repeat the one
    // asked for.
    EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(c.family));
  }
}

TEST(FontMappingTest, TextOfScriptsWithoutAnyFontIsFound) {
  struct Case {
    const char16_t* text;
    QFontDatabase::WritingSystem system;  // Any: always installed
  };
  const Case cases[] = {
      {u"Tous les \u00eatres 123", QFontDatabase::Any},
      {u"\u0421\u044a\u0435\u0448\u044c", QFontDatabase::Cyrillic},
      {u"\u0995\u09be \u0996", QFontDatabase::Bengali},
      {u"\u0915\u093f", QFontDatabase::Devanagari},
      {u"\U00020000 Han beyond the BMP", QFontDatabase::SimplifiedChinese},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    SCOPED_TRACE(text.toStdString());
    // The expected answer comes from this machine's font database, so a row holds whether or not a
    // font for its script is installed. Only the Any row is fixed to true.
    const bool installed = c.system == QFontDatabase::Any || !QFontDatabase::families(c.system).isEmpty();
    EXPECT_EQ(ScriptsInstalled(text), installed);
  }
}

// Only the order of the list is checked; no font is resolved from it.
TEST(FontMappingTest, AnInstalledFaceIsTriedFirst) {
  const QStringList families = SubstituteFamilies(QStringLiteral("DejaVu Sans"), false, false);
  ASSERT_FALSE(families.isEmpty());
  EXPECT_EQ(families.first(), QStringLiteral("DejaVu Sans"));
}

TEST(FontMappingTest, LogicalHeightsGiveTheEmOrTheCellAndStayInBounds) {
  struct Case {
    const char* name;
    std::int32_t height;
    double scale;
    // Both bounds are inclusive. They coincide where height times scale fixes the size (20 * 2.5 =
    // 50) or a limit does: the huge row's product, 2e12, is past a 32-bit int and must end at
    // 4000, and the tiny row's 0.01 must still give 1. The ranges leave room for the metrics of
    // the font that is matched.
    int minPixels, maxPixels;
  };
  const Case cases[] = {
      {"negative: the em height", -20, 1, 20, 20},
      {"scaled", -20, 2.5, 50, 50},
      {"positive: the cell, a smaller em", 20, 1, 14, 19},
      {"zero: the default height", 0, 1, 12, 16},
      {"huge", -2'000'000'000, 1000, 4000, 4000},
      {"a scale that is not a number", -20, std::nan(""), 16, 16},
      {"tiny", -1, 0.01, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TEmfFont logical;
    logical.Height = c.height;
    logical.FaceName = u"Arial";
    const QFont font = MappedFont(logical, c.scale, c.scale).Font;
    EXPECT_GE(font.pixelSize(), c.minPixels);
    EXPECT_LE(font.pixelSize(), c.maxPixels);
  }
}

TEST(FontMappingTest, AGivenWidthStretchesTheFont) {
  TEmfFont logical;
  logical.Height = -20;
  logical.FaceName = u"Arial";
  logical.Width = 20;  // twice the average character of a 20 pixel Arial
  // stretch() is a percentage with 100 as the natural width. An average character of about 10
  // pixels makes width 20 roughly 200 and width 4 roughly 40, so the limits below leave a margin
  // for font metrics.
  const int wide = MappedFont(logical, 1, 1).Font.stretch();
  logical.Width = 4;
  const int narrow = MappedFont(logical, 1, 1).Font.stretch();
  EXPECT_GT(wide, 150);
  EXPECT_LT(narrow, 60);
}

TEST(FontMappingTest, AHugeWidthStretchesNoFurtherThanGlyphsCanBeRasterised) {
  TEmfFont logical;
  logical.FaceName = u"Arial";
  logical.Width = 1000000000;
  // The cap falls as the em grows: at 500 pixels it is 100 * 1000 / 500 = 200, while at 4000 the
  // quotient is 25 and the floor of 100 takes over. The extra 1 in the check allows for rounding.
  for (const std::int32_t height : {-2, -48, -500, -4000}) {
    SCOPED_TRACE(height);
    logical.Height = height;
    const QFont font = MappedFont(logical, 1, 1).Font;
    // Stretched to an em of at most 1000 pixels, but never narrowed for it.
    EXPECT_LE(font.stretch(), std::max(100, 100 * 1000 / font.pixelSize()) + 1);
    EXPECT_GE(font.stretch(), 100);
  }
}

}  // namespace
}  // namespace orvix::emf
