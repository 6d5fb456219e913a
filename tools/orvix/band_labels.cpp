#include "tools/orvix/band_labels.h"

#include <algorithm>
#include <cmath>

#include "document/cp1251.h"
#include "tools/orvix/layer_picture.h"
#include "tools/orvix/map_crs.h"
#include "tools/orvix/pack_texts.h"
#include "tools/orvix/progress_bar.h"

namespace orvix::tool {
namespace {

// A picture unit is at most a quarter of a screen pixel at the band's
// largest scale, on a grid no coarser than the shapes' pictures.
constexpr double kUnitsPerPixel = 4;
constexpr double kShapeResolution = 30000;
constexpr double kMaxResolution = double(1 << 30);
// An open top band is drawn for this factor beyond its middle.
constexpr double kOpenTop = 3;

// 12 345 678 shown as "12 300 000": three figures, thousands apart.
std::string Denominator(double d) {
  const double magnitude = std::pow(10.0, std::max(0.0, std::floor(std::log10(std::max(d, 1.0))) - 2));
  const std::string digits = std::to_string(int64_t(std::llround(d / magnitude) * int64_t(magnitude)));
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ' ';
    text += digits[i];
  }
  return "1:" + text;
}

int32_t ResolutionFor(const TScaleBand& band, const TFlatRect& map) {
  const double top = band.High > 0 ? band.High : band.Middle * kOpenTop;
  const double side = std::max(map.Right - map.Left, map.Top - map.Bottom);
  return int32_t(std::clamp(std::ceil(side * top * kUnitsPerPixel), kShapeResolution, kMaxResolution));
}

}  // namespace

std::string BandRangeText(const TScaleBand& band, size_t index, size_t count, uint8_t units) {
  if (count <= 1) return {};
  const std::optional<double> one = ViewScaleOf(1, units);
  if (!one) return std::string(pack_texts::kBandNumber) + " " + std::to_string(index + 1);
  // A larger view scale is a smaller denominator.
  if (band.Low <= 0) return std::string(pack_texts::kBandBelow) + " " + Denominator(*one / band.High);
  if (band.High <= 0) return std::string(pack_texts::kBandAbove) + " " + Denominator(*one / band.Low);
  return Denominator(*one / band.High) + " – " + Denominator(*one / band.Low);
}

size_t AddBandLabelLayers(TMapViewerData& document, const std::vector<TLabelLayer>& layers,
                          const std::vector<TScaleBand>& bands, const TFlatRect& map, double shapePixel,
                          TLayerRoles& roles) {
  TLabelPlacer placer(layers, map);
  if (placer.Wanted() == 0) return 0;
  // Made one band at a time, from the whole map in, each on what the last kept.
  struct TMade {
    size_t Band, Owner;
    std::vector<uint8_t> Picture;
  };
  std::vector<TMade> made;
  size_t dropped = 0;
  {
    TProgressBar progress(pack_texts::kProgressLabels, placer.Wanted() * bands.size());
    const TLayerContent noShapes;
    for (size_t b = 0; b < bands.size(); ++b) {
      const double pixel = 1 / bands[b].Middle;
      const TLabelPlan plan = placer.Place(pixel, shapePixel, [&](size_t n) { progress.Step(n); });
      dropped = plan.Dropped;
      TMapViewerLayer frame;
      frame.Extent = map;
      for (size_t i = 0; i < layers.size(); ++i)
        if (!plan.Layers[i].empty())
          made.push_back({b, i, DrawLayerPicture(frame, noShapes, *layers[i].Look, plan.Layers[i], pixel,
                                                 ResolutionFor(bands[b], map))});
    }
  }
  // On top of the list, the largest scale's first, as the band order goes.
  const int shift = int(made.size());
  std::vector<int32_t> owners;
  for (int i = 0; i < document.LayerCount(); ++i) owners.push_back(roles.OwnerOf(i));
  for (auto it = made.rbegin(); it != made.rend(); ++it) {
    // The owner has moved down by the label layers added so far.
    const TMapViewerLayer& owner = document.Layer(int(it->Owner) + int(it - made.rbegin()));
    TMapViewerLayer& layer = document.AddTopLayer();
    const TScaleBand& band = bands[it->Band];
    std::string range = BandRangeText(band, it->Band, bands.size(), document.CoordinateUnits);
    layer.Name = owner.Name + Utf8ToCp1251(pack_texts::kLabelsLayer + (range.empty() ? "" : " " + range));
    layer.Visible = owner.Visible;
    layer.ImageIndex = owner.ImageIndex;
    layer.LowScale = band.Low, layer.HighScale = band.High;
    layer.Extent = map;
    layer.SetPicture(std::move(it->Picture));
  }
  TLayerRoles shifted;
  for (int i = 0; i < document.LayerCount(); ++i) {
    if (i < shift) shifted.Set(i, TLayerRole::Labels, int32_t(made[size_t(i)].Owner) + shift);
    else if (owners[size_t(i - shift)] >= 0) shifted.Set(i, roles.Roles[size_t(i - shift)], owners[size_t(i - shift)] + shift);
    else shifted.Set(i, TLayerRole::Entry, -1);
  }
  roles = std::move(shifted);
  return dropped;
}

}  // namespace orvix::tool
