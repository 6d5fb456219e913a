#include "tools/orvix/band_layers.h"

#include <algorithm>
#include <exception>
#include <future>
#include <memory>
#include <cmath>
#include <mutex>
#include <tuple>
#include <unordered_set>

#include "base/cp1251.h"
#include "tools/orvix/generalise.h"
#include "tools/orvix/layer_picture.h"
#include "tools/orvix/map_crs.h"
#include "tools/orvix/pack_texts.h"
#include "tools/orvix/progress_bar.h"
#include "tools/orvix/text_forms.h"
#include "viewer/run_together.h"

namespace orvix::tool {
namespace {

// Labels of one band: a picture of more would cost more than a map is worth
// (a map that crowded is read zoomed in, where the first of them show).
constexpr size_t kMaxBandLabels = 100'000;
// Layers with fewer vertices of lines and areas draw them in full at every scale.
constexpr size_t kMinDetailVertices = 20'000;
// An open top band is taken to reach this factor beyond its middle.
constexpr double kOpenTop = 3;
// 12 345 678 shown as "12 300 000": three figures, thousands apart.
std::string Denominator(double d) {
  d = std::clamp(d, 1.0, 1e15);
  const double magnitude = std::pow(10.0, std::max(0.0, std::floor(std::log10(std::max(d, 1.0))) - 2));
  const std::string digits = std::to_string(int64_t(std::llround(d / magnitude) * int64_t(magnitude)));
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ' ';
    text += digits[i];
  }
  return "1:" + text;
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

namespace {

bool IsPoint(const TDrawnFeature& f) { return f.Shape->Kind() == skPoint || f.Shape->Kind() == skMultiPoint; }

}  // namespace

bool HasBandMarkers(const TLabelLayer& layer) {
  return layer.Look && std::any_of(layer.Content->Features.begin(), layer.Content->Features.end(), IsPoint);
}

bool HasBandDetail(const TLabelLayer& layer) {
  if (!layer.Look) return false;
  size_t vertices = 0;
  for (const TDrawnFeature& f : layer.Content->Features)
    if (f.Shape->Kind() == skPolyLine || f.Shape->Kind() == skPolygon)
      vertices += size_t(std::max(static_cast<const TPolyShape&>(*f.Shape).NumPoints, 0));
  return vertices >= kMinDetailVertices;
}

TLayerContent PointFeatures(const TLayerContent& content, bool points) {
  TLayerContent part;
  std::copy_if(content.Features.begin(), content.Features.end(), std::back_inserter(part.Features),
               [&](const TDrawnFeature& f) { return IsPoint(f) == points; });
  return part;
}

namespace {

struct TCellHash {
  size_t operator()(const std::tuple<int64_t, int64_t, uint32_t>& c) const {
    const auto [x, y, style] = c;
    return std::hash<int64_t>()(x * 0x9E3779B97F4A7C15LL ^ y) ^ (size_t(style) << 7);
  }
};

// A layer to add: its band, the layer it belongs to, what it shows.
struct TMade {
  size_t Band, Owner;
  TLayerRole Role;
  const char* What;  // " — подписи" and the like
  std::vector<uint8_t> Picture;
  size_t FromBand = SIZE_MAX;  // shown from this band's smallest scale on; SIZE_MAX: from Band's
};

// The largest scale a band is shown at.
double TopScale(const TScaleBand& band, double maxScale) {
  return band.High > 0 ? band.High : std::min(maxScale, band.Middle * kOpenTop);
}

// The lines and areas of the layers that HasBandDetail, their shared
// borders found once and generalised for each band.
class TBandDetail {
public:
  TBandDetail(const std::vector<TLabelLayer>& layers, const std::vector<TScaleBand>& bands, double maxScale) {
    std::vector<const TLayerContent*> contents;
    for (size_t i = 0; i < layers.size(); ++i)
      if (HasBandDetail(layers[i])) FLayers.push_back(i), contents.push_back(layers[i].Content);
    if (FLayers.empty()) return;
    // Half a pixel at the largest scale of the closest band, on a sixteenth of it.
    FBorders.emplace(ShapesOf(contents), 0.5 / TopScale(bands.back(), maxScale) / 16);
  }
  // Per layer index, the layer's lines and areas for the band.
  std::vector<std::pair<size_t, TLayerContent>> For(const std::vector<TLabelLayer>& layers, const TScaleBand& band,
                                                    double maxScale) {
    std::vector<std::pair<size_t, TLayerContent>> out;
    if (!FBorders) return out;
    FHeap.Clear();
    const auto shapes = FBorders->Generalise(0.5 / TopScale(band, maxScale), FHeap, TSmallParts::Drop);
    for (size_t k = 0; k < FLayers.size(); ++k)
      out.emplace_back(FLayers[k], PointFeatures(WithShapes(*layers[FLayers[k]].Content, shapes[k], FHeap), false));
    return out;
  }

private:
  std::vector<size_t> FLayers;
  std::optional<TSharedBorders> FBorders;
  TLocalHeap FHeap;
};

// Points whose markers would be drawn within half a pixel of one another in
// the same style are drawn once: at the smaller scales a crowded layer's
// markers cover one another many times over.
TLayerContent DistinctMarkers(const TLayerContent& points, double pixel) {
  TLayerContent distinct;
  std::unordered_set<std::tuple<int64_t, int64_t, uint32_t>, TCellHash> seen;
  const double cell = pixel / 2;
  for (const TDrawnFeature& f : points.Features) {
    if (f.Shape->Kind() == skPoint) {
      const auto& p = static_cast<const TPointShape&>(*f.Shape);
      if (!std::isfinite(p.X) || !std::isfinite(p.Y) || std::abs(p.X / cell) > 1e15 || std::abs(p.Y / cell) > 1e15 ||
          seen.insert({int64_t(std::floor(p.X / cell)), int64_t(std::floor(p.Y / cell)), f.Style}).second)
        distinct.Features.push_back(f);
    } else {
      distinct.Features.push_back(f);
    }
  }
  return distinct;
}

// Markers redrawn per band keep their screen size, at a picture per band;
// on a big layer those copies are most of the map. Its bands stop having
// their own once they would draw more than kMarkerCopies times its points
// (counting the next band as the last drew, which it never draws fewer
// than); the bands from there share one picture drawn at their range's
// geometric middle. A layer of at most kFewMarkers points (about a megabyte
// a band), or whose markers show only with their labels, is always drawn
// per band.
constexpr double kMarkerCopies = 2;
constexpr size_t kFewMarkers = 50'000;
struct TMarkerBands {
  size_t Points = 0, Drawn = 0, Last = 0;
  size_t SharedFrom = SIZE_MAX;
  bool WithLabels = false;
  bool OwnPicture(size_t band) {
    if (SharedFrom <= band) return false;
    if (Points <= kFewMarkers || WithLabels || double(Drawn + Last) <= kMarkerCopies * double(Points)) return true;
    SharedFrom = band;
    return false;
  }
};

// The picture of the layer's markers for a view where a style pixel is
// `pixel`, markers within half of `finest` of one another drawn once;
// `drawn` gets the number of markers in it. Where the layer's markers show
// only with their labels, only the points of `placed` are drawn.
std::vector<uint8_t> DrawMarkers(const TMapViewerData& document, const TLabelLayer& layer, size_t index,
                                 double pixel, double finest, const TGridFor& gridFor, size_t& drawn,
                                 const std::vector<TPlacedLabel>& placed = {}) {
  const TMapViewerLayer& own = document.Layer(int(index));
  TLayerContent points = PointFeatures(*layer.Content, true);
  if (MarkersWithLabels(layer)) {
    std::vector<char> labelled(layer.Content->Features.size());
    for (const TPlacedLabel& l : placed) labelled[l.Feature] = 1;
    points.Features.clear();
    for (size_t k = 0; k < layer.Content->Features.size(); ++k)
      if (labelled[k] && IsPoint(layer.Content->Features[k])) points.Features.push_back(layer.Content->Features[k]);
  }
  const TLayerContent distinct = DistinctMarkers(points, finest);
  drawn = distinct.Features.size();
  return DrawLayerPicture(own, distinct, *layer.Look, {}, pixel, gridFor(own.Extent));
}

// The shared marker pictures, each listed above the layer's band layers
// that show with it.
void AddSharedMarkers(const TMapViewerData& document, const std::vector<TLabelLayer>& layers,
                      const std::vector<TScaleBand>& bands, const TGridFor& gridFor,
                      const std::vector<TMarkerBands>& budgets, std::vector<TMade>& made) {
  for (size_t i = 0; i < layers.size(); ++i) {
    const size_t from = budgets[i].SharedFrom;
    if (from >= bands.size()) continue;
    const double low = bands[from].Low > 0 ? bands[from].Low : bands[from].Middle;
    const double top = TopScale(bands.back(), document.MaxScale);
    size_t drawn = 0;
    TMade shared{bands.size() - 1, i, TLayerRole::Detail, pack_texts::kMarkersLayer,
                 DrawMarkers(document, layers[i], i, 1 / std::sqrt(low * top), 1 / top, gridFor, drawn), from};
    const auto at = std::find_if(made.begin(), made.end(), [&](const TMade& m) { return m.Owner == i && m.Band >= from; });
    made.insert(at, std::move(shared));
  }
}

// One band's pictures, drawn side by side while the next band's labels are
// placed; what the drawing needs lives here until it ends.
struct TBandDrawing {
  size_t Band = 0;
  TLabelPlan Plan;
  std::vector<std::pair<size_t, TLayerContent>> General;
  size_t First = 0;  // where the band's layers start in `made`
  std::vector<std::function<std::vector<uint8_t>()>> Jobs;
  std::vector<std::vector<uint8_t>> Pictures;
  std::vector<std::exception_ptr> Failed;
  std::future<void> Done;

  void Start() {
    Pictures.resize(Jobs.size());
    Failed.resize(Jobs.size());
    Done = std::async(std::launch::async, [this] {
      RunTogether(Jobs.size(), [&](size_t k) {
        try {
          Pictures[k] = Jobs[k]();
        } catch (...) {
          Failed[k] = std::current_exception();
        }
      });
    });
  }
  // Waits for the pictures and puts them in their places.
  void Finish(std::vector<TMade>& made) {
    Done.get();
    for (const std::exception_ptr& e : Failed)
      if (e) std::rethrow_exception(e);
    for (size_t k = 0; k < Pictures.size(); ++k) made[First + k].Picture = std::move(Pictures[k]);
  }
};

// One band at a time, from the whole map in, each on what the last kept.
// Returns the labels the last band leaves out.
size_t DrawBands(const TMapViewerData& document, const std::vector<TLabelLayer>& layers,
                 const std::vector<TScaleBand>& bands, const TFlatRect& map, const TGridFor& gridFor,
                 double shapePixel, std::vector<TMade>& made) {
  TLabelPlacer placer(layers, map);
  size_t markers = 0;
  std::vector<TMarkerBands> budgets(layers.size());
  for (size_t i = 0; i < layers.size(); ++i)
    if (HasBandMarkers(layers[i])) {
      budgets[i].WithLabels = MarkersWithLabels(layers[i]);
      markers += budgets[i].Points = size_t(std::count_if(layers[i].Content->Features.begin(),
                                                          layers[i].Content->Features.end(), IsPoint));
    }
  TProgressBar progress(pack_texts::kProgressBands, (placer.Wanted() + markers) * bands.size());
  const TLayerContent noShapes;
  TMapViewerLayer frame;
  frame.Extent = map;
  std::mutex stepping;
  const auto step = [&](size_t n) {
    const std::lock_guard lock(stepping);
    progress.Step(n);
  };
  size_t dropped = 0;
  TBandDetail detail(layers, bands, document.MaxScale);
  std::unique_ptr<TBandDrawing> drawing;  // the band before, while it is drawn
  const auto finish = [&] {
    if (!drawing) return;
    drawing->Finish(made);
    for (TMarkerBands& m : budgets)
      if (m.SharedFrom > drawing->Band) m.Drawn += m.Last;
    drawing.reset();
  };
  for (size_t b = 0; b < bands.size(); ++b) {
    const double pixel = 1 / bands[b].Middle;
    auto band = std::make_unique<TBandDrawing>();
    band->Band = b;
    band->Plan = placer.Place(pixel, pixel, kMaxBandLabels, step);
    dropped = band->Plan.Dropped;
    // The markers drawn and the generalised shapes of the band before decide this one's.
    finish();
    band->General = detail.For(layers, bands[b], document.MaxScale);
    band->First = made.size();
    const auto add = [&](size_t owner, TLayerRole role, const char* what, std::function<std::vector<uint8_t>()> draw) {
      made.push_back({b, owner, role, what, {}});
      band->Jobs.push_back(std::move(draw));
    };
    TBandDrawing& d = *band;
    for (size_t i = 0; i < layers.size(); ++i) {
      if (!TMapViewerLayer::ScaleRangeHolds(layers[i].LowScale, layers[i].HighScale, bands[b].Middle)) {
        // Out of the layer's own range the band has nothing of it.
        if (HasBandMarkers(layers[i])) step(budgets[i].Points), budgets[i].Last = 0;
        continue;
      }
      if (!d.Plan.Layers[i].empty())
        add(i, TLayerRole::Labels, pack_texts::kLabelsLayer, [&, i, pixel] {
          return DrawLayerPicture(frame, noShapes, *layers[i].Look, d.Plan.Layers[i], pixel, gridFor(map));
        });
      if (HasBandMarkers(layers[i]) && budgets[i].OwnPicture(b))
        add(i, TLayerRole::Detail, pack_texts::kMarkersLayer, [&, i, pixel] {
          std::vector<uint8_t> picture =
              DrawMarkers(document, layers[i], i, pixel, pixel, gridFor, budgets[i].Last, d.Plan.Layers[i]);
          step(budgets[i].Points);
          return picture;
        });
      else if (HasBandMarkers(layers[i]))
        step(budgets[i].Points);
      // Below the markers, as in the layer's own picture.
      for (const auto& [layer, content] : d.General)
        if (layer == i)
          add(i, TLayerRole::Detail, pack_texts::kShapesLayer, [&, i] {
            return DrawLayerPicture(document.Layer(int(i)), content, *layers[i].Look, {}, shapePixel,
                                    gridFor(document.Layer(int(i)).Extent));
          });
    }
    drawing = std::move(band);
    drawing->Start();
  }
  finish();
  AddSharedMarkers(document, layers, bands, gridFor, budgets, made);
  return dropped;
}

// Generalised pictures pay only where they are much smaller than the full
// one: the bands from the first that is not share the finest band's
// picture, and a layer where none pays draws its own picture in full.
constexpr double kPays = 0.8;
void KeepWhatPays(TMapViewerData& document, const std::vector<TLabelLayer>& layers, const TGridFor& gridFor,
                  double shapePixel, std::vector<TMade>& made) {
  for (size_t i = 0; i < layers.size(); ++i) {
    std::vector<size_t> bands;  // indexes into `made`, from the smallest scale in
    for (size_t k = 0; k < made.size(); ++k)
      if (made[k].Owner == i && made[k].What == pack_texts::kShapesLayer) bands.push_back(k);
    if (bands.empty()) continue;
    const double full = double(made[bands.back()].Picture.size());
    size_t from = 0;
    while (from < bands.size() && double(made[bands[from]].Picture.size()) < kPays * full) ++from;
    if (from == 0) {
      TMapViewerLayer& own = document.Layer(int(i));
      own.SetPicture(DrawLayerPicture(own, PointFeatures(*layers[i].Content, false), *layers[i].Look, {}, shapePixel,
                                      gridFor(own.Extent)));
    } else if (from < bands.size()) {
      made[bands.back()].FromBand = made[bands[from]].Band;
    }
    for (size_t n = from; n + 1 < bands.size(); ++n) made[bands[n]].Picture.clear();
    if (from == 0) made[bands.back()].Picture.clear();
  }
  std::erase_if(made, [](const TMade& m) { return m.What == pack_texts::kShapesLayer && m.Picture.empty(); });
}

// The new list: labels on top, each layer's markers just above it. Gives,
// for each place of the new list, the old layer there or -1 for made[New].
struct TEntry {
  int Old = -1;
  size_t New = 0;
};
std::vector<TEntry> NewOrder(int layerCount, const std::vector<TMade>& made) {
  std::vector<TEntry> order;
  std::vector<std::vector<size_t>> details(size_t(std::max(layerCount, 0)));
  for (size_t k = 0; k < made.size(); ++k)
    if (made[k].Role == TLayerRole::Labels) order.push_back({-1, k});
    else details[made[k].Owner].push_back(k);
  for (int i = 0; i < layerCount; ++i) {
    for (const size_t k : details[size_t(i)]) order.push_back({-1, k});
    order.push_back({i, 0});
  }
  return order;
}

// What band layers take from their owner, read before the list changes.
struct TOwner {
  std::string Name;  // UTF-8, the full form
  uint8_t Visible, Transparency;
  int32_t ImageIndex;
  TFlatRect Extent;
  double LowScale, HighScale;
};

// A band layer shows only where its owner does: the band's range cut to the owner's.
TScaleBand WithinOwner(TScaleBand band, const TOwner& owner) {
  const double low = std::isfinite(owner.LowScale) && owner.LowScale > 0 ? owner.LowScale : 0;
  const double high = std::isfinite(owner.HighScale) && owner.HighScale > 0 ? owner.HighScale : 0;
  if (low > 0 && high > 0 && high <= low) return band;  // a reversed range means always
  if (low > 0) band.Low = std::max(band.Low, low);
  if (high > 0) band.High = band.High > 0 ? std::min(band.High, high) : high;
  return band;
}

void FillBandLayer(TMapViewerData& document, int at, TMade& m, const TOwner& owner, const std::vector<TScaleBand>& bands,
                   const TFlatRect& map) {
  TMapViewerLayer& layer = document.InsertLayer(at);
  TScaleBand band = bands[m.Band];
  if (m.FromBand < m.Band) band.Low = bands[m.FromBand].Low;
  band = WithinOwner(band, owner);
  const bool all = band.Low <= 0 && band.High <= 0;
  const std::string range = all ? std::string() : BandRangeText(band, m.Band, bands.size(), document.CoordinateUnits);
  layer.Name = StreamText(document, LayerNameKey(at), owner.Name + m.What + (range.empty() ? "" : " " + range));
  layer.Visible = owner.Visible;
  layer.ImageIndex = owner.ImageIndex;
  // Markers are the layer's drawing and blend as it does; labels stay opaque.
  if (m.Role == TLayerRole::Detail) layer.Transparency = owner.Transparency;
  layer.LowScale = band.Low, layer.HighScale = band.High;
  layer.Extent = m.Role == TLayerRole::Labels ? map : owner.Extent;
  layer.SetPicture(std::move(m.Picture));
}

}  // namespace

size_t AddBandLayers(TMapViewerData& document, const std::vector<TLabelLayer>& layers,
                     const std::vector<TScaleBand>& bands, const TFlatRect& map, const TGridFor& gridFor,
                     double shapePixel, TLayerRoles& roles) {
  std::vector<TMade> made;
  const size_t dropped = DrawBands(document, layers, bands, map, gridFor, shapePixel, made);
  KeepWhatPays(document, layers, gridFor, shapePixel, made);
  const std::vector<TEntry> order = NewOrder(document.LayerCount(), made);
  std::vector<int32_t> moved(size_t(document.LayerCount()));
  for (size_t at = 0; at < order.size(); ++at)
    if (order[at].Old >= 0) moved[size_t(order[at].Old)] = int32_t(at);
  std::vector<TOwner> owners;
  for (int i = 0; i < document.LayerCount(); ++i) {
    const TMapViewerLayer& l = document.Layer(i);
    owners.push_back({FullLayerName(document, i), l.Visible, l.Transparency, l.ImageIndex, l.Extent, l.LowScale, l.HighScale});
  }
  TLayerRoles result;
  // Every layer above `at` is in its place already when `at` is filled.
  for (size_t at = 0; at < order.size(); ++at) {
    if (const int old = order[at].Old; old >= 0) {
      const int32_t owner = roles.OwnerOf(old);
      result.Set(int(at), owner >= 0 ? roles.Roles[size_t(old)] : TLayerRole::Entry, owner >= 0 ? moved[size_t(owner)] : -1);
      continue;
    }
    TMade& m = made[order[at].New];
    FillBandLayer(document, int(at), m, owners[m.Owner], bands, map);
    result.Set(int(at), m.Role, moved[m.Owner]);
  }
  roles = std::move(result);
  return dropped;
}

}  // namespace orvix::tool
