#pragma once
// Agreement between two renders of the same picture, tolerant of the one-pixel
// shifts and small colour differences that separate two correct rasterisers.

#include <QImage>
#include <QString>

#include <cstdint>

namespace orvix::test {

// Default per-channel colour tolerance of the agreement measure.
inline constexpr int kColourTolerance = 32;

// Result of CompareImages: shares are in [0, 1].
struct ImageAgreement {
  // Share of the drawn pixels (not background in either image) whose pixel in
  // the first image is matched somewhere near in the second. A picture that
  // lacks half its drawing scores about one half, however sparse it is.
  double forward = 0;
  // The same from the second image's side.
  double backward = 0;
  // Pixels of the first (forward) and the second (backward) without a match.
  std::int64_t forwardMisses = 0;
  std::int64_t backwardMisses = 0;
  // Pixels that are not background in at least one of the images.
  std::int64_t drawn = 0;
  // The shares over the whole image area, for information only: background
  // always agrees, so on a sparse picture they hide missing drawing.
  double wholeForward = 0;
  double wholeBackward = 0;
  // False when the images differ in size; the shares are then 0.
  bool sameSize = false;

  // The figure to hold against a budget: the worse of the two directions.
  double Worst() const { return forward < backward ? forward : backward; }
  double WholeWorst() const { return wholeForward < wholeBackward ? wholeForward : wholeBackward; }
};

// A pixel of one image agrees when some pixel in the 3x3 neighbourhood of the
// same place in the other image differs from it by at most `tolerance` in each
// of red, green, blue and alpha. Checked both ways, since a line present in only
// one image is found only from that image's side. Pixels exactly `background`
// in both images are left out of the drawn-pixel shares.
// `reach` widens (or, at 0, removes) the neighbourhood, for pictures whose
// point is where each pixel lands.
ImageAgreement CompareImages(const QImage& a, const QImage& b, int tolerance = kColourTolerance,
                             QRgb background = qRgb(255, 255, 255), int reach = 1);

// A picture of the disagreement: the first image faded to grey, pixels of `a`
// without a match in `b` in red, pixels of `b` without a match in `a` in blue
// (magenta where both). Empty when the sizes differ.
QImage DiffImage(const QImage& a, const QImage& b, int tolerance = kColourTolerance);

// Writes DiffImage(a, b) as PNG; false when it cannot (sizes differ, write fails).
bool SaveDiffImage(const QImage& a, const QImage& b, const QString& path, int tolerance = kColourTolerance);

}  // namespace orvix::test
