#include "tools/orvix/manifest.h"

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cmath>
#include <cstring>
#include <limits>

#include "base/cp1251.h"
#include "document/map_maker.h"
#include "tools/orvix/band_layers.h"
#include "tools/orvix/feature_source.h"
#include "tools/orvix/input_file.h"
#include "tools/orvix/json_text.h"
#include "tools/orvix/label_placement.h"
#include "tools/orvix/layer_objects.h"
#include "tools/orvix/layer_picture.h"
#include "tools/orvix/manifest_values.h"
#include "tools/orvix/map_crs.h"
#include "tools/orvix/map_names.h"
#include "tools/orvix/map_password.h"
#include "tools/orvix/pack_texts.h"
#include "tools/orvix/progress_bar.h"
#include "tools/orvix/text_forms.h"

namespace orvix::tool {
namespace {

using namespace manifest;

// Style pixels: the whole map shown this many pixels across.
constexpr double kReferencePixels = 1000;

// Gives 2 when the key is missing. The range is tested on the 64-bit value before it is narrowed,
// and 1.0 is refused because JSON numbers with a fraction are not integers here.
int32_t Version(const json& object, const std::string& at) {
  const json* v = Find(object, "version");
  if (v && (!v->is_number_integer() || v->get<int64_t>() < 1 || v->get<int64_t>() > 2))
    Fail(Where(at, "version"), pack_texts::kBadVersion);
  return v ? int32_t(v->get<int64_t>()) : 2;
}

// Takes a unit's name or its number from 0 to 127. Nothing is returned only for a missing key,
// which lets Units tell "left out" from "wrong".
std::optional<uint8_t> Unit(const json& object, const char* key) {
  const json* v = Find(object, key);
  if (!v) return std::nullopt;
  std::optional<uint8_t> unit;
  if (v->is_string()) unit = UnitByName(v->get<std::string>());
  if (v->is_number_unsigned() && v->get<uint64_t>() <= 0x7F) unit = uint8_t(v->get<uint64_t>());
  if (!unit) Fail(key, pack_texts::kBadUnit);
  return unit;
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Pictures and icons are stored with a 32-bit signed byte count.
constexpr size_t kMaxStoredBytes = 0x7FFFFFFF;

std::vector<uint8_t> Picture(const std::filesystem::path& file, const std::string& where) {
  // The basic EMF header is 88 bytes long. The size test comes first, so a short file is refused
  // before bytes 0 to 43 are looked at.
  std::vector<uint8_t> bytes = Bytes(ReadInputFile(file, kMaxStoredBytes));
  // An EMF starts with its header record (type 1) carrying " EMF" at byte 40.
  if (bytes.size() < 88 || bytes[0] != 1 || bytes[1] || bytes[2] || bytes[3] || std::memcmp(&bytes[40], " EMF", 4) != 0)
    Fail(where, std::string(pack_texts::kNotEmf) + " " + file.string());
  return bytes;
}

std::vector<uint8_t> Icon(const std::filesystem::path& file) {
  std::vector<uint8_t> bytes = Bytes(ReadInputFile(file, kMaxStoredBytes));
  // An icon file starts with two zero bytes and the type 1, low byte first. A cursor file has type
  // 2 there and is refused.
  if (bytes.size() < 6 || bytes[0] || bytes[1] || bytes[2] != 1 || bytes[3]) Fail("icon", std::string(pack_texts::kNotIcon) + " " + file.string());
  return bytes;
}

TFlatRect Extent(const json& v, const std::string& where) {
  // All four edges are required. Indexing a const object needs the key to exist, so Find checks
  // each one before it is read. The order of the edges is not tested here; callers use IsNormal.
  CheckKeys(v, where, {"left", "top", "right", "bottom"});
  for (const char* key : {"left", "top", "right", "bottom"})
    if (!Find(v, key) || !v[key].is_number()) Fail(Where(where, key), pack_texts::kMissingKey);
  return {v["left"].get<double>(), v["top"].get<double>(), v["right"].get<double>(), v["bottom"].get<double>()};
}

// What the data source's reader freed goes back to the system before the
// pictures are drawn, so that a big source does not count twice in the peak.
void ReturnFreedMemory() {
#ifdef __GLIBC__
  // Works with glibc only; elsewhere the function does nothing.
  malloc_trim(0);
#endif
}

// Equal edges pass, so the extent of a single point is normal. Y grows upwards, hence Bottom below
// Top.
bool IsNormal(const TFlatRect& e) { return e.Left <= e.Right && e.Bottom <= e.Top; }

// The layer list's symbol for what the layer mostly holds: points (1),
// lines (2) or areas (3); the plain layer symbol (0) without objects.
int32_t ImageIndexFor(const TLayerContent& content) {
  // Points, lines and areas in that order; what is neither a polygon nor a polyline counts as a
  // point. On a tie the first wins: 3 points, 5 lines and 5 areas give index 1, and so symbol 2.
  size_t counts[3] = {};
  for (const TDrawnFeature& f : content.Features) {
    const uint8_t kind = f.Shape->Kind();
    ++counts[kind == skPolygon ? 2 : kind == skPolyLine ? 1 : 0];
  }
  if (content.Features.empty()) return 0;
  return int32_t(std::max_element(std::begin(counts), std::end(counts)) - std::begin(counts)) + 1;
}

// A layer read from the manifest, waiting for its picture.
struct TPendingLayer {
  std::string Where;
  std::optional<TLayerLook> Look;
  TLayerContent Content;
  bool ExtentOfObjects = false;  // the extent is the objects' bounds: neither the manifest's nor the layer's own
  const json* Manifest = nullptr;  // the layer's object in the manifest, for what needs the map's units
};

class TManifestReader {
public:
  TManifestReader(const std::filesystem::path& manifest, TMapViewerData& document, std::vector<std::string>& warnings,
                  TMapMaker& maker, TLayerRoles& roles)
      : FBase(manifest.parent_path()), FDocument(document), FWarnings(warnings), FMaker(maker), FRoles(roles) {}

  void Read(const json& m, const std::string& name) {
    CheckKeys(m, name, {"title", "author", "icon", "minScale", "maxScale", "minScaleDenominator",
                        "maxScaleDenominator", "coordinateUnits", "displayUnits", "crs", "extent", "backgroundColor",
                        "password", "version", "website", "email", "scaleBands", "layers", "allowNetwork"});
    SourceLimits().AllowNetwork = Boolean(m, "", "allowNetwork", false);
    Header(m);
    Maker(m);
    if (const json* crs = Find(m, "crs")) {
      if (!crs->is_string()) Fail("crs", pack_texts::kWrongType);
      FCrs = ParseCrs(crs->get<std::string>(), "crs");
    }
    if (const json* e = Find(m, "extent")) FExtent = Extent(*e, "extent");
    const json* layers = Find(m, "layers");
    if (layers && !layers->is_array()) Fail("layers", pack_texts::kWrongType);
    FDocument.SetLayerCount(layers ? int(layers->size()) : 0);
    FPending.resize(size_t(FDocument.LayerCount()));
    for (size_t i = 0; i < FPending.size(); ++i) {
      FPending[i].Where = "layers[" + std::to_string(i) + "]";
      Layer((*layers)[i], FPending[i], int(i));
    }
    Units(m);
    Scales(m);
    for (size_t i = 0; i < FPending.size(); ++i) LayerScales(FPending[i], int(i));
    DrawPictures();
  }

  // The system the map ended up in, as the viewer is to know it.
  std::optional<TMapCrs> MapCrs() {
    if (!FCrs) return std::nullopt;
    std::string problem;
    std::optional<TMapCrs> crs = DescribeMapCrs(*FCrs, problem);
    if (!crs) FWarnings.push_back(std::string(pack_texts::kCrsNotStored) + ": " + problem);
    return crs;
  }

private:
  // The addresses go to the browser and the mail program: only well-formed ones.
  void Maker(const json& m) {
    // An empty address means none and skips the test.
    FMaker.WebSite = String(m, "", "website", "");
    if (!FMaker.WebSite.empty() && !IsWebAddress(FMaker.WebSite)) Fail("website", pack_texts::kBadWebSite);
    FMaker.EMail = String(m, "", "email", "");
    if (!FMaker.EMail.empty() && !IsMailAddress(FMaker.EMail)) Fail("email", pack_texts::kBadEMail);
  }

  void Header(const json& m) {
    FDocument.Version = Version(m, "");
    FDocument.Title = StreamText(FDocument, kTitleKey, String(m, "", "title", Cp1251ToUtf8(FDocument.Title)));
    FDocument.Author = StreamText(FDocument, kAuthorKey, String(m, "", "author", Cp1251ToUtf8(FDocument.Author)));
    if (const json* icon = Find(m, "icon")) {
      if (!icon->is_string()) Fail("icon", pack_texts::kWrongType);
      FDocument.Icon = Icon(FBase / icon->get<std::string>());
    }
    if (const json* c = Find(m, "backgroundColor")) {
      const std::optional<uint32_t> color = c->is_string() ? ColorByName(c->get<std::string>()) : std::nullopt;
      if (!color) Fail("backgroundColor", pack_texts::kBadColor);
      FDocument.BackgroundColor = *color;
    }
    FDocument.Password = MapPassword(String(m, "", "password", ""));
    if (!FDocument.Password.empty() && FDocument.Version < 2) Fail("password", pack_texts::kBadVersion);
  }

  // Units the manifest leaves out follow from the map's coordinate system.
  void Units(const json& m) {
    const std::optional<uint8_t> fromCrs = FCrs ? CoordinateUnitsOf(*FCrs) : std::nullopt;
    // The manifest's own unit wins, then the coordinate system's, then 0. Display units follow
    // from the unit chosen here, even when it differs from the coordinate system's.
    FDocument.CoordinateUnits = Unit(m, "coordinateUnits").value_or(fromCrs.value_or(0));
    FDocument.DisplayUnits = Unit(m, "displayUnits").value_or(DisplayUnitsFor(FDocument.CoordinateUnits));
  }

  // The smallest denominator is the closest view, the largest scale value.
  void Scales(const json& m) {
    FDocument.MinScale = Number(m, "", "minScale", FDocument.MinScale);
    FDocument.MaxScale = Number(m, "", "maxScale", FDocument.MaxScale);
    for (const auto& [key, target] : {std::pair{"minScaleDenominator", &FDocument.MaxScale},
                                      std::pair{"maxScaleDenominator", &FDocument.MinScale}})
      if (const std::optional<double> scale = ScaleOfDenominator(m, "", key)) *target = *scale;
    if (!(FDocument.MinScale > 0) || !(FDocument.MinScale <= FDocument.MaxScale)) Fail("minScale, maxScale", pack_texts::kBadRange);
    if (const json* bands = Find(m, "scaleBands")) {
      if (!bands->is_array() || bands->size() > 64) Fail("scaleBands", pack_texts::kBadScaleBands);
      for (const json& d : *bands) {
        if (!d.is_number() || !(d.get<double>() > 0)) Fail("scaleBands", pack_texts::kBadScaleBands);
        const std::optional<double> scale = ViewScaleOf(d.get<double>(), FDocument.CoordinateUnits);
        if (!scale) Fail("scaleBands", pack_texts::kScaleWithoutUnits);
        FBandBoundaries.push_back(*scale);
      }
    }
  }

  // The view scale of a 1:N key, if the object has it.
  std::optional<double> ScaleOfDenominator(const json& object, const std::string& at, const char* key) {
    if (!Find(object, key)) return std::nullopt;
    const double denominator = Number(object, at, key, 0);
    if (!(denominator > 0)) Fail(Where(at, key), pack_texts::kBadRange);
    const std::optional<double> scale = ViewScaleOf(denominator, FDocument.CoordinateUnits);
    if (!scale) Fail(Where(at, key), pack_texts::kScaleWithoutUnits);
    return scale;
  }

  // A layer's range as 1:N: shown from the farthest view `maxScaleDenominator`
  // in to `minScaleDenominator`, given once the map's units are known.
  void LayerScales(const TPendingLayer& pending, int index) {
    TMapViewerLayer& layer = FDocument.Layer(index);
    if (const auto low = ScaleOfDenominator(*pending.Manifest, pending.Where, "maxScaleDenominator")) layer.LowScale = *low;
    if (const auto high = ScaleOfDenominator(*pending.Manifest, pending.Where, "minScaleDenominator")) layer.HighScale = *high;
  }

  void Layer(const json& l, TPendingLayer& pending, int index) {
    TMapViewerLayer& layer = FDocument.Layer(index);
    const std::string& at = pending.Where;
    CheckKeys(l, at, {"name", "version", "visible", "transparency", "imageIndex", "picture", "extent", "lowScale",
                      "highScale", "minScaleDenominator", "maxScaleDenominator", "objects", "style"});
    pending.Manifest = &l;
    layer.Version = Version(l, at);
    layer.Name = StreamText(FDocument, LayerNameKey(index), String(l, at, "name", Cp1251ToUtf8(layer.Name)));
    layer.Visible = Boolean(l, at, "visible", true) ? 1 : 0;
    layer.ImageIndex = int32_t(Integer(l, at, "imageIndex", 0, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
    layer.LowScale = Number(l, at, "lowScale", 0);
    layer.HighScale = Number(l, at, "highScale", 0);
    if (const json* p = Find(l, "picture")) {
      if (!p->is_string()) Fail(Where(at, "picture"), pack_texts::kWrongType);
      layer.SetPicture(Picture(FBase / p->get<std::string>(), Where(at, "picture")));
    }
    if (const json* s = Find(l, "style")) {
      pending.Look = ParseLayerLook(*s, Where(at, "style"));
      if (layer.HasPicture()) Fail(Where(at, "style"), pack_texts::kPictureAndStyle);
      StrokeWarnings(*pending.Look, Where(at, "style"));
    }
    const std::optional<double> opacity = pending.Look ? pending.Look->Opacity : std::nullopt;
    layer.Transparency = uint8_t(Integer(l, at, "transparency", opacity ? std::lround((1 - *opacity) * 255) : 0, 0, 255));
    // A version 1 layer cannot store transparency; dropping it silently would
    // change the map.
    if (layer.Transparency != 0 && layer.Version < 2) Fail(Where(at, "transparency"), pack_texts::kBadVersion);
    if (const json* o = Find(l, "objects")) {
      pending.Content = ReadLayerObjects(*o, Where(at, "objects"), FBase, pending.Look ? &*pending.Look : nullptr, FCrs, layer);
      for (auto& [object, text] : pending.Content.FullTexts) FDocument.FullTexts.Set({index, object}, text);
      pending.Content.FullTexts = {};
      ReturnFreedMemory();
      if (pending.Content.WithoutText > 0)
        FWarnings.push_back(Where(at, "objects") + ": " + std::to_string(pending.Content.WithoutText) + " " +
                            pack_texts::kSkippedObjects);
    }
    // Without an extent of its own a layer covers the map's, or else what its objects cover.
    if (const json* e = Find(l, "extent"))
      layer.Extent = Extent(*e, Where(at, "extent"));
    else if (FExtent)
      layer.Extent = *FExtent;
    else if (IsNormal(pending.Content.Bounds))
      layer.Extent = pending.Content.Bounds, pending.ExtentOfObjects = true;
    if (!Find(l, "imageIndex")) layer.ImageIndex = ImageIndexFor(pending.Content);
    if (pending.Look) PrepareExtent(layer, Where(at, "style"));
  }

  void StrokeWarnings(const TLayerLook& look, const std::string& where) {
    for (const TLayerStyle& s : look.Styles)
      if (s.Stroke && s.StrokeUnits == TStrokeUnits::Screen && s.StrokeWidth > 1) {
        // Such widths have no effect, since screen strokes are drawn one pixel wide. One warning
        // per layer is enough, however many classes do this.
        FWarnings.push_back(where + ": " + pack_texts::kThickScreenStroke);
        return;
      }
  }

  static void PrepareExtent(TMapViewerLayer& layer, const std::string& where) {
    TFlatRect& e = layer.Extent;
    if (!IsNormal(e)) Fail(where, pack_texts::kNoExtentToDraw);
    // A single point, or objects on one line, still get a picture around them.
    const double pad = std::max({e.Right - e.Left, e.Top - e.Bottom, 1.0}) / 2;
    if (e.Left == e.Right) e.Left -= pad, e.Right += pad;
    if (e.Bottom == e.Top) e.Bottom -= pad, e.Top += pad;
  }

  // Each styled layer is drawn, then what is drawn at screen size (labels,
  // markers) for each scale band, as layers of their own.
  void DrawPictures() {
    TFlatRect map = EmptyFlatRect;
    std::vector<TLabelLayer> labelLayers;
    for (size_t i = 0; i < FPending.size(); ++i) {
      const TFlatRect& e = FDocument.Layer(int(i)).Extent;
      if (IsNormal(e) && (FPending[i].Look || FDocument.Layer(int(i)).HasPicture())) {
        map.Left = std::min(map.Left, e.Left), map.Right = std::max(map.Right, e.Right);
        map.Bottom = std::min(map.Bottom, e.Bottom), map.Top = std::max(map.Top, e.Top);
      }
      const TMapViewerLayer& layer = FDocument.Layer(int(i));
      labelLayers.push_back({&FPending[i].Content, FPending[i].Look ? &*FPending[i].Look : nullptr, layer.LowScale,
                             layer.HighScale});
    }
    if (!IsNormal(map)) return;
    const double pixel = std::max(map.Right - map.Left, map.Top - map.Bottom) / kReferencePixels;
    const std::vector<TScaleBand> bands =
        ScaleBands(FDocument.MinScale, FDocument.MaxScale, 1 / pixel, FBandBoundaries);
    // Markers of a constant screen size reach furthest at the smallest
    // scale, drawn for its band's middle.
    const std::optional<emf::TPictureGrid> grid =
        PictureGrid(map = RoomForSymbols(map, std::max(pixel, 1 / bands.front().Middle)));
    const auto gridFor = [&](const TFlatRect& e) {
      return grid && emf::SnapToGrid(e, *grid) == e ? *grid : *PictureGrid(e);
    };
    {
      TProgressBar progress(pack_texts::kProgressPictures, FPending.size());
      for (size_t i = 0; i < FPending.size(); ++i) {
        if (FPending[i].Look) {
          TMapViewerLayer& layer = FDocument.Layer(int(i));
          // Far out, the pad given to a flat extent is lost to rounding.
          const TFlatRect& e = layer.Extent;
          const double w = e.Right - e.Left, h = e.Top - e.Bottom;
          if (!(std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0))
            Fail("layers[" + std::to_string(i) + "]", pack_texts::kNoExtentToDraw);
          // Markers are drawn per scale band, at their size on screen, and
          // a big layer's lines and areas generalised to the band; the
          // layer's own picture keeps what is left, if anything.
          const bool markers = HasBandMarkers(labelLayers[i]), detail = HasBandDetail(labelLayers[i]);
          if (!markers && !detail)
            layer.SetPicture(DrawLayerPicture(layer, FPending[i].Content, *FPending[i].Look, {}, pixel, gridFor(e)));
          else if (const TLayerContent rest = PointFeatures(FPending[i].Content, false); !detail && !rest.Features.empty())
            layer.SetPicture(DrawLayerPicture(layer, rest, *FPending[i].Look, {}, pixel, gridFor(e)));
        }
        progress.Step(1);
      }
    }
    if (const size_t dropped = AddBandLayers(FDocument, labelLayers, bands, map, gridFor, pixel, FRoles))
      FWarnings.push_back(std::to_string(dropped) + " " + pack_texts::kLabelsDropped);
  }

  // Layers that cover what their objects cover get room for the symbols on
  // their edges, and then all cover the union of those, so that the layers
  // of a map share one picture frame and grid, and their borders meet at
  // every zoom. Returns the map's extent with that room.
  TFlatRect RoomForSymbols(TFlatRect map, double pixel) {
    for (size_t i = 0; i < FPending.size(); ++i) {
      if (!FPending[i].ExtentOfObjects || !FPending[i].Look) continue;
      const double reach = SymbolReach(FPending[i].Content, *FPending[i].Look, pixel);
      const TFlatRect& e = FDocument.Layer(int(i)).Extent;
      map = {std::min(map.Left, e.Left - reach), std::max(map.Top, e.Top + reach), std::max(map.Right, e.Right + reach),
             std::min(map.Bottom, e.Bottom - reach)};
    }
    for (size_t i = 0; i < FPending.size(); ++i)
      if (FPending[i].ExtentOfObjects && FPending[i].Look) FDocument.Layer(int(i)).Extent = map;
    return map;
  }

  // Pictures are fine enough that a unit is under a quarter pixel at the
  // closest view; none over an extent without room to draw in.
  std::optional<emf::TPictureGrid> PictureGrid(const TFlatRect& e) const {
    const double w = e.Right - e.Left, h = e.Top - e.Bottom;
    if (!(std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0)) return std::nullopt;
    return emf::PictureGridFor(e, FDocument.MaxScale);
  }

  std::filesystem::path FBase;
  TMapViewerData& FDocument;
  std::vector<std::string>& FWarnings;
  TMapMaker& FMaker;
  TLayerRoles& FRoles;
  std::vector<double> FBandBoundaries;  // view scales between scale bands
  std::optional<OGRSpatialReference> FCrs;
  // Set only when the manifest gives the whole map an extent.
  std::optional<TFlatRect> FExtent;
  std::vector<TPendingLayer> FPending;
};

}  // namespace

std::string ReadWholeFile(const std::filesystem::path& file) { return ReadInputFile(file); }

void LoadManifest(const std::filesystem::path& manifest, TMapViewerData& document, std::vector<std::string>& warnings,
                  TMapMaker* maker, std::optional<TMapCrs>* crs, TLayerRoles* roles) {
  TMapMaker ignored;
  TLayerRoles noRoles;
  std::string problem;
  const json m = ParseJsonText(ReadWholeFile(manifest), problem);
  if (m.is_discarded()) Fail(manifest.string(), problem);
  TManifestReader reader(manifest, document, warnings, maker ? *maker : ignored, roles ? *roles : noRoles);
  reader.Read(m, manifest.string());
  if (crs) *crs = reader.MapCrs();
}

}  // namespace orvix::tool
