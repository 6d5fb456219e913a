#include "tests/support/image_compare.h"

#include <QColor>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace orvix::test {
namespace {

bool Close(QRgb p, QRgb q, int tolerance) {
  return std::abs(qRed(p) - qRed(q)) <= tolerance && std::abs(qGreen(p) - qGreen(q)) <= tolerance &&
         std::abs(qBlue(p) - qBlue(q)) <= tolerance && std::abs(qAlpha(p) - qAlpha(q)) <= tolerance;
}

// Both images in one 32-bit format with straight alpha, so that pixels compare
// as colours whatever the formats the renderers produced.
QImage Normalised(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

// miss[y * width + x] is true when pixel (x, y) of `from` has no close pixel in
// the 3x3 neighbourhood of the same place in `to`.
std::vector<bool> Misses(const QImage& from, const QImage& to, int tolerance, int reach = 1) {
  const int w = from.width();
  const int h = from.height();
  std::vector<bool> miss(std::size_t(w) * std::size_t(h), false);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(from.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      bool found = false;
      for (int ny = std::max(0, y - reach); ny <= std::min(h - 1, y + reach) && !found; ++ny) {
        const auto* other = reinterpret_cast<const QRgb*>(to.constScanLine(ny));
        for (int nx = std::max(0, x - reach); nx <= std::min(w - 1, x + reach) && !found; ++nx)
          found = Close(row[x], other[nx], tolerance);
      }
      miss[std::size_t(y) * std::size_t(w) + std::size_t(x)] = !found;
    }
  }
  return miss;
}

std::int64_t Count(const std::vector<bool>& miss) { return std::count(miss.begin(), miss.end(), true); }

// Pixels that are not `background` in `a` or in `b` (same size, normalised).
std::int64_t Drawn(const QImage& a, const QImage& b, QRgb background) {
  std::int64_t drawn = 0;
  for (int y = 0; y < a.height(); ++y) {
    const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) drawn += p[x] != background || q[x] != background;
  }
  return drawn;
}

// 1 - misses / total, with nothing to miss counting as full agreement.
double Share(std::int64_t misses, double total) { return total > 0 ? 1 - double(misses) / total : 1.0; }

}  // namespace

ImageAgreement CompareImages(const QImage& a, const QImage& b, int tolerance, QRgb background, int reach) {
  ImageAgreement result;
  if (a.size() != b.size()) return result;
  result.sameSize = true;
  const QImage na = Normalised(a);
  const QImage nb = Normalised(b);
  // A pixel that is background in both images matches itself, so every miss
  // lies among the drawn pixels.
  result.forwardMisses = Count(Misses(na, nb, tolerance, reach));
  result.backwardMisses = Count(Misses(nb, na, tolerance, reach));
  result.drawn = Drawn(na, nb, background);
  result.forward = Share(result.forwardMisses, double(result.drawn));
  result.backward = Share(result.backwardMisses, double(result.drawn));
  const double total = double(a.width()) * double(a.height());
  result.wholeForward = Share(result.forwardMisses, total);
  result.wholeBackward = Share(result.backwardMisses, total);
  return result;
}

QImage DiffImage(const QImage& a, const QImage& b, int tolerance) {
  if (a.size() != b.size()) return {};
  const QImage na = Normalised(a);
  const QImage nb = Normalised(b);
  const std::vector<bool> forward = Misses(na, nb, tolerance);
  const std::vector<bool> backward = Misses(nb, na, tolerance);
  QImage out(a.size(), QImage::Format_RGB32);
  const int w = a.width();
  for (int y = 0; y < a.height(); ++y) {
    const auto* src = reinterpret_cast<const QRgb*>(na.constScanLine(y));
    auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const std::size_t i = std::size_t(y) * std::size_t(w) + std::size_t(x);
      // Faded so that the marks stand out while the picture stays recognisable.
      const int grey = 160 + qGray(src[x]) * 95 / 255;
      const bool f = forward[i];
      const bool g = backward[i];
      dst[x] = f || g ? qRgb(f ? 255 : 0, 0, g ? 255 : 0) : qRgb(grey, grey, grey);
    }
  }
  return out;
}

bool SaveDiffImage(const QImage& a, const QImage& b, const QString& path, int tolerance) {
  const QImage diff = DiffImage(a, b, tolerance);
  return !diff.isNull() && diff.save(path, "PNG");
}

}  // namespace orvix::test
