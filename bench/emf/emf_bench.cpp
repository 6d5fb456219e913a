// Parsing and playback speed of the EMF engine. Playback of a large picture is
// measured beside drawing the same primitives straight with QPainter, in the
// same run, so that the ratio does not depend on the machine's load.

#include "big_picture.h"

#include "emf/emf_picture.h"
#include "emf/player/emf_player.h"
#include "emf/player/shared_points.h"

#include <QGuiApplication>
#include <QImage>
#include <QFontMetricsF>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

namespace orvix::bench {
namespace {

constexpr int kPolygons = 100000;
constexpr int kLines = 50000;
constexpr int kLabels = 2000;

const BigPicture& Big() {
  static const BigPicture picture = MakeBigPicture(kPolygons, kLines, kLabels);
  return picture;
}

std::vector<std::uint8_t> ReadSample(const char* name) {
  std::ifstream in(std::filesystem::path(ORVIX_SOURCE_DIR) / "tests/emf/data" / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The first frame of a picture with several scripts pays for finding and
// loading their fonts; measured once, before any other text of the process.
void BM_FirstFrameMultiScript(benchmark::State& state) {
  const auto picture = emf::TEmfPicture::Parse(ReadSample("ink_i18n_text.emf"));
  QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    emf::play(painter, *picture, QRectF(0, 0, 800, 600));
  }
}
BENCHMARK(BM_FirstFrameMultiScript)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ParseBigPicture(benchmark::State& state) {
  const auto& bytes = Big().Emf;
  for (auto _ : state) benchmark::DoNotOptimize(emf::TEmfPicture::Parse(bytes));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
  state.counters["records"] = double(emf::TEmfPicture::Parse(bytes)->RecordsRead());
}
BENCHMARK(BM_ParseBigPicture)->Unit(benchmark::kMillisecond);

void PlayInto(benchmark::State& state, const emf::TEmfPicture& picture, int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    emf::play(painter, picture, QRectF(0, 0, w, h));
  }
}

void BM_PlayMultiScript(benchmark::State& state) {
  const auto picture = emf::TEmfPicture::Parse(ReadSample("ink_i18n_text.emf"));
  PlayInto(state, *picture, 800, 600);
}

void BM_PlayBigPicture(benchmark::State& state) {
  const auto picture = emf::TEmfPicture::Parse(Big().Emf);
  PlayInto(state, *picture, int(state.range(0)), int(state.range(1)));
}
// The slowest sample against the reference renderer: a map of many filled
// polygons and polylines with a few labels (its `render.sh --time` at 800 x 600).
void BM_PlayNeEurope(benchmark::State& state) {
  const auto picture = emf::TEmfPicture::Parse(ReadSample("gdi_map_ne_europe.emf"));
  PlayInto(state, *picture, 800, 600);
}
BENCHMARK(BM_PlayMultiScript)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayNeEurope)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayBigPicture)->Args({1920, 1080})->Args({800, 600})->Unit(benchmark::kMillisecond);

// The same shapes, pens and brushes drawn straight with QPainter: the bound
// that playback is held against. Points are mapped to device pixels before
// timing, as a renderer drawing its own data at a fixed scale would keep them,
// so that playback pays for its mapping and this does not.
void BM_DrawBigPictureDirectly(benchmark::State& state) {
  const BigPicture& big = Big();
  const int w = int(state.range(0)), h = int(state.range(1));
  const double sx = double(w) / big.LogicalWidth, sy = double(h) / big.LogicalHeight;
  const QTransform toDevice = QTransform::fromScale(sx, sy);
  std::vector<QPen> pens;
  std::vector<QBrush> brushes;
  for (const BigPictureStyle& s : big.Styles) {
    QPen pen(s.Pen, s.PenWidth == 0 ? 0 : std::max(1.0, std::round(s.PenWidth * sx)));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    pens.push_back(pen);
    brushes.emplace_back(s.Brush);
  }
  std::vector<QPolygon> device;
  for (const BigPictureShape& shape : big.Shapes) device.push_back(toDevice.map(shape.Points));
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(std::max(1, int(std::lround(big.LabelHeight * sy))));
  std::vector<std::pair<QPointF, QString>> labels;
  const double ascent = QFontMetricsF(font).ascent();
  for (const BigPictureLabel& label : big.Labels)
    labels.emplace_back(toDevice.map(QPointF(label.At)) + QPointF(0, ascent),
                        QString::fromUtf16(label.Text.data(), qsizetype(label.Text.size())));
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    int current = -1;
    for (std::size_t i = 0; i < big.Shapes.size(); ++i) {
      const BigPictureShape& shape = big.Shapes[i];
      if (shape.Style != current) {
        current = shape.Style;
        painter.setPen(pens[std::size_t(current)]);
        painter.setBrush(brushes[std::size_t(current)]);
      }
      if (shape.Filled)
        painter.drawPolygon(device[i], Qt::OddEvenFill);
      else
        painter.drawPolyline(device[i]);
    }
    painter.setFont(font);
    painter.setPen(QColor(40, 40, 40));
    for (const auto& [at, text] : labels) painter.drawText(at, text);
  }
}
BENCHMARK(BM_DrawBigPictureDirectly)->Args({1920, 1080})->Args({800, 600})->Unit(benchmark::kMillisecond);

// The largest sample picture at the reference renderer's size: compare with
// its `render.sh --time` on the same file.
void BM_PlayLargestSample(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path dirs[] = {fs::path(ORVIX_SOURCE_DIR) / "tests/emf/data",
                           fs::path(ORVIX_SOURCE_DIR) / "../shared/samples/emf"};
  fs::path largest;
  std::uintmax_t size = 0;
  for (const fs::path& dir : dirs) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
      if (entry.path().extension() == ".emf" && entry.file_size() > size) {
        size = entry.file_size();
        largest = entry.path();
      }
    if (!largest.empty()) break;
  }
  if (largest.empty()) {
    state.SkipWithError("no sample pictures found");
    return;
  }
  std::ifstream in(largest, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  const auto picture = emf::TEmfPicture::Parse(bytes);
  state.SetLabel(largest.filename().string());
  PlayInto(state, *picture, 800, 600);
}
BENCHMARK(BM_PlayLargestSample)->Unit(benchmark::kMillisecond);

// About the provinces of a world map: 4,600 areas of 1.3 M vertices in all,
// most small and a few spanning much of the picture, borders of many vertices
// a pixel when shown whole.
const emf::TEmfPicture& Provinces() {
  static const std::shared_ptr<const emf::TEmfPicture> picture = [] {
    emf::TEmfPictureSetup setup;
    setup.LogicalWidth = 192000, setup.LogicalHeight = 108000;
    emf::TEmfWriter w(setup);
    w.SelectObject(w.CreatePen(emf::TEmfPenStyle::Solid, 0, {90, 90, 90}));
    std::vector<std::uint32_t> brushes;
    for (int i = 0; i < 6; ++i)
      brushes.push_back(w.CreateSolidBrush({std::uint8_t(150 + 15 * i), std::uint8_t(220 - 10 * i), 170}));
    std::uint32_t seed = 11;
    const auto unit = [&seed] { return ((seed = seed * 1664525u + 1013904223u) >> 8) / double(1 << 24); };
    for (int i = 0; i < 4600; ++i) {
      const double u = unit();
      const double radius = 800 + 60000 * u * u * u * u;
      const int points = 40 + int(radius / 60);
      const double cx = unit() * setup.LogicalWidth, cy = unit() * setup.LogicalHeight;
      std::vector<TPoint> ring;
      for (int k = 0; k < points; ++k) {
        const double a = 6.283185307179586 * k / points, r = radius * (0.85 + 0.15 * unit());
        ring.push_back({int(cx + r * std::cos(a)), int(cy + r * std::sin(a))});
      }
      w.SelectObject(brushes[std::size_t(i) % brushes.size()]);
      w.PolyPolygon({ring});
    }
    return emf::TEmfPicture::Parse(w.Finish());
  }();
  return *picture;
}

// The provinces played in `range(0)` horizontal bands of a 1920 x 1080
// image, each band a play of its own into its rows, as the viewer draws a
// big layer: one after the other (the work all bands take together), or
// each on a thread of its own (`range(1)`: the time a frame takes).
void BM_PlayProvincesInBands(benchmark::State& state) {
  const emf::TEmfPicture& picture = Provinces();
  const int bands = int(state.range(0));
  const bool threads = state.range(1) != 0;
  QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  const QRectF target(0, 0, 1920, 1080);
  emf::TEmfPlayOptions options;
  const auto playBand = [&](int i) {
    QImage alias(image.bits(), image.width(), image.height(), image.bytesPerLine(), image.format());
    QPainter painter(&alias);
    const double top = std::round(1080.0 * i / bands), bottom = std::round(1080.0 * (i + 1) / bands);
    const QRectF band(0, top, 1920, bottom - top);
    painter.setClipRect(band);
    emf::play(painter, picture, target, bands == 1 ? target : band, options);
  };
  for (auto _ : state) {
    // As the viewer's bands: big figures mapped once for all, in each pass.
    if (bands > 1) options.Shared = std::make_shared<emf::TEmfSharedPoints>();
    image.fill(Qt::white);
    if (!threads) {
      for (int i = 0; i < bands; ++i) playBand(i);
      continue;
    }
    std::vector<std::thread> running;
    for (int i = 0; i < bands; ++i) running.emplace_back(playBand, i);
    for (std::thread& t : running) t.join();
  }
  state.counters["points"] = double(picture.List().Points.size());
}
BENCHMARK(BM_PlayProvincesInBands)
    ->ArgsProduct({{1, 2, 8}, {0, 1}})
    ->ArgNames({"bands", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace orvix::bench
