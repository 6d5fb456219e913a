// Small pictures that each isolate one behaviour of GDI, played at the size of
// their reference image and compared over the pixels drawn. Where the reference
// renderer is known to be wrong, the comparison is with a golden of ours and
// the case's name says why. Renders and diffs go to the build tree
// (tests/emf/player/renders/cases) for looking at.

#include "tests/support/image_compare.h"
#include "playback_helpers.h"

#include "emf/emf_picture.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace orvix::test {
namespace {

const QString kCaseDir = QStringLiteral(ORVIX_SOURCE_DIR "/tests/emf/data/cases");

struct Case {
  const char* name;  // the picture, NAME.emf
  double floor;      // drawn-pixel agreement, worse direction
  // Empty: compared with the reference renderer's picture. Otherwise the
  // reason the reference is wrong, and the comparison is with our golden.
  const char* oursBecause = "";
  // Shapes whose every pixel counts: compared without the one-pixel reach.
  bool exact = false;
  // Played at another size than the reference picture NAME.png: the
  // reference is then NAME_WxH.png.
  int width = 0, height = 0;

  QString File() const {
    const QString name = QString::fromLatin1(this->name);
    return width == 0 ? name : name + QStringLiteral("_%1x%2").arg(width).arg(height);
  }
};

constexpr Case kCases[] = {
    {"text_quality", 0.985},
    // A small em on the device decides smoothing, not the picture's large page.
    {"text_quality", 0.995, "", false, 200, 150},
    {"text_quality", 0.98, "", false, 800, 600},
    // GDI's grey blend, black on white above and white on a dark fill below.
    {"grey_text", 0.99},
    {"grey_text", 0.99, "", false, 800, 600},
    {"text_in_path", 0.99},
    {"text_decoration", 0.99},
    {"small_ellipses", 0.99, "", true},
    {"flipped_boxes", 0.99, "", true},
    {"alphablend_mode3", 0.999, "", true},
    {"alphablend_mode4", 0.999, "", true},
    {"geopen_place", 0.91, "", true},
    {"text_faces", 0.99, "TimesNewRomanTimesRomanAndCourierNewInTheirOwnFamilies"},
    {"helvetica_family", 0.99, "HelveticaIsSansWhateverItsFamilyFlags"},
};

std::string CaseName(const Case& c) {
  std::string name = c.File().toStdString();
  if (*c.oursBecause != 0) name += std::string("_Ours_") + c.oursBecause;
  return name;
}

void PrintTo(const Case& c, std::ostream* os) { *os << CaseName(c); }

class GdiCaseTest : public testing::TestWithParam<Case> {
 protected:
};

TEST_P(GdiCaseTest, AgreesOverDrawnPixels) {
  const Case& c = GetParam();
  const QString name = c.File();
  const bool golden = *c.oursBecause != 0;
  const QString expectedPath = kCaseDir + (golden ? "/golden/" : "/reference/") + name + ".png";
  const QImage expected = QImage(expectedPath).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(expected.isNull()) << expectedPath.toStdString();
  const auto bytes = ReadBytes(kCaseDir + "/" + QString::fromLatin1(c.name) + ".emf");
  ASSERT_FALSE(bytes.empty());
  const QImage actual = PlayOnWhite(*emf::TEmfPicture::Parse(bytes), expected.size());

  const QString out = QStringLiteral(ORVIX_TEST_OUTPUT_DIR "/cases");
  QDir().mkpath(out);
  actual.save(out + "/" + name + ".png");
  SaveDiffImage(actual, expected, out + "/" + name + "-diff.png");
  const ImageAgreement agreement = CompareImages(actual, expected, kColourTolerance, qRgb(255, 255, 255), c.exact ? 0 : 1);
  std::printf("%-24s drawn %.4f (forward %.4f backward %.4f, %lld px)\n", name.toStdString().c_str(), agreement.Worst(),
              agreement.forward, agreement.backward, static_cast<long long>(agreement.drawn));
  EXPECT_GE(agreement.Worst(), c.floor) << "render and diff in " << out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, GdiCaseTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return CaseName(info.param); });

}  // namespace
}  // namespace orvix::test
