// Pictures made by other programs, played at 800 x 600 on white and compared
// with the reference renderer's images of them. Each sample holds the
// agreement it has reached; renders and diff pictures are written to the
// build tree (tests/emf/player/renders) for looking at.

#include "tests/support/image_compare.h"
#include "playback_helpers.h"

#include "emf/emf_picture.h"
#include "emf/player/emf_player.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <fstream>
#include <vector>
#include <iterator>

namespace orvix::test {
namespace {

const QString kDataDir = QStringLiteral(ORVIX_SOURCE_DIR "/tests/emf/data");

struct Sample {
  const char* name;
  double floor;  // agreement, worse direction, that playback must keep
  // Where the reference renderer is known to be wrong, left out of the comparison.
  QRect ignored = {};
};

// Agreement is counted over the pixels drawn in either image. Floors are the
// levels reached, a little below them; the aims are 99% for shapes and lines
// and 97% with text (fonts differ). Where the reference is further off, it is
// the reference that is wrong: it substitutes fonts of its own for Times New
// Roman, Times-Roman and Courier New and a serif for Helvetica (so its smoothing follows
// another face's size rules), draws scripts it has no font for as boxes,
// misreads gnuplot's monochrome pattern brush, and does not play TRANSPARENTBLT.
constexpr Sample kSamples[] = {
    {"gdi_shapes", 0.999},
    {"gdi_text", 0.885},
    {"gdi_raster", 0.999, QRect(575, 215, 170, 170)},  // the TRANSPARENTBLT
    {"gdi_map_nc", 0.999},
    {"gdi_map_ne_europe", 0.997},
    {"lo_tiger", 0.995},
    {"lo_world_map_openclipart", 0.999},
    {"lo_data_uri_raster", 0.985},
    {"ink_tiger", 0.99},
    {"ink_i18n_text", 0.84},
    {"gp_styles", 0.95, QRect(25, 470, 650, 85)},  // the monochrome pattern brush
    {"fig_flowchart", 0.905},
    {"ps_eofill", 0.999},
    {"ps_cliptst2", 0.97},
};

void PrintTo(const Sample& sample, std::ostream* os) { *os << sample.name; }

class FidelityTest : public testing::TestWithParam<Sample> {
 protected:
};

TEST_P(FidelityTest, AgreesWithReferenceRenderer) {
  const Sample& sample = GetParam();
  const QString name = QString::fromLatin1(sample.name);
  const auto bytes = test::ReadBytes(kDataDir + "/" + name + ".emf");
  ASSERT_FALSE(bytes.empty());
  const QImage reference = QImage(kDataDir + "/reference/" + name + ".png").convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(reference.isNull());
  const auto picture = emf::TEmfPicture::Parse(bytes);
  const QImage actual = test::PlayOnWhite(*picture, reference.size());

  QImage left = actual.copy(), right = reference.copy();
  if (!sample.ignored.isNull())
    for (QImage* image : {&left, &right}) QPainter(image).fillRect(sample.ignored, Qt::white);
  const ImageAgreement agreement = CompareImages(left, right);
  const QString out = QStringLiteral(ORVIX_TEST_OUTPUT_DIR);
  QDir().mkpath(out);
  actual.save(out + "/" + name + ".png");
  SaveDiffImage(actual, reference, out + "/" + name + "-diff.png");
  RecordProperty("agreement", std::to_string(agreement.Worst()));
  RecordProperty("whole_image_agreement", std::to_string(agreement.WholeWorst()));
  std::printf("%-28s drawn %.4f (forward %.4f backward %.4f, %lld px)  whole image %.4f\n", sample.name,
              agreement.Worst(), agreement.forward, agreement.backward, static_cast<long long>(agreement.drawn),
              agreement.WholeWorst());
  EXPECT_GE(agreement.Worst(), sample.floor) << "render and diff in " << out.toStdString();
}

// First column from which half of the image's non-white pixels lie to the right.
int MedianDrawnColumn(const QImage& image) {
  std::vector<std::int64_t> columns(std::size_t(image.width()), 0);
  std::int64_t total = 0;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((row[x] & 0xFFFFFF) != 0xFFFFFF) ++columns[std::size_t(x)], ++total;
  }
  std::int64_t seen = 0;
  for (int x = 0; x < image.width(); ++x)
    if ((seen += columns[std::size_t(x)]) * 2 >= total) return x;
  return image.width();
}

// The floors must be able to see missing drawing: the reference itself, with
// the right half of its drawing blanked, falls below them.
TEST_P(FidelityTest, FloorRejectsReferenceWithHalfItsDrawingBlanked) {
  const Sample& sample = GetParam();
  const QImage reference =
      QImage(kDataDir + "/reference/" + QString::fromLatin1(sample.name) + ".png").convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(reference.isNull());
  const int from = MedianDrawnColumn(reference);
  QImage part = reference.copy();
  QPainter(&part).fillRect(QRect(from, 0, reference.width() - from, reference.height()), Qt::white);
  const ImageAgreement agreement = CompareImages(part, reference);
  EXPECT_LT(agreement.Worst(), sample.floor) << "blanked from column " << from;
}

INSTANTIATE_TEST_SUITE_P(Samples, FidelityTest, testing::ValuesIn(kSamples),
                         [](const testing::TestParamInfo<Sample>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvix::test
