/*
 * Writes a synthetic map out as GeoJSON text, one file per layer, plus a manifest that styles
 * those files. Picture coordinates are turned back into degrees as each point is printed, so no
 * second copy of the map is built. Layers come first and the manifest last, and the first layer
 * that fails ends the run with false. The folder must already exist, as nothing here creates it.
 */
#include "big_map_source.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <memory>

namespace orvix::bench {
namespace {

// unique_ptr skips its deleter on null, so a failed fopen never reaches fclose.
struct TCloseFile {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Logical picture units back to degrees.
struct TToFlat {
  const TBigMap& Map;
  double X(int x) const { return Map.Extent.Left + x * (Map.Extent.Right - Map.Extent.Left) / Map.LogicalWidth; }
  // Picture y grows downwards and latitude upwards, hence the subtraction: with the default
  // extent, y = 0 gives 63 and half of LogicalHeight gives 63 - 9 = 54.
  double Y(int y) const { return Map.Extent.Top - y * (Map.Extent.Top - Map.Extent.Bottom) / Map.LogicalHeight; }
};

// Also serves polylines, since a LineString's coordinates are the same kind of array.
void WriteRing(std::FILE* f, const QPolygon& ring, const TToFlat& flat) {
  std::fputc('[', f);
  for (int i = 0; i < ring.size(); ++i)
    std::fprintf(f, "%s[%.6f,%.6f]", i ? "," : "", flat.X(ring[i].x()), flat.Y(ring[i].y()));
  std::fputc(']', f);
}

bool WriteLayer(const TBigMap& map, const TBigMapLayer& layer, const QString& name) {
  std::unique_ptr<std::FILE, TCloseFile> f(std::fopen(QFile::encodeName(name).constData(), "w"));
  if (!f) return false;
  const TToFlat flat{map};
  std::fputs("{\"type\":\"FeatureCollection\",\"features\":[\n", f.get());
  for (std::size_t i = 0; i < layer.Items.size(); ++i) {
    const TBigMapItem& item = layer.Items[i];
    // Objects without a text would be left out of the pack.
    const QString label = item.Label.empty() ? QString("Объект %1").arg(i) : QString::fromStdU16String(item.Label);
    // The separator goes before every feature but the first, because JSON allows no trailing
    // comma. The feature stays open here; the "}}" in each case below closes the geometry, then
    // the feature.
    std::fprintf(f.get(), "%s{\"type\":\"Feature\",\"properties\":{\"name\":\"%s\"},\"geometry\":", i ? ",\n" : "",
                 label.toUtf8().constData());
    switch (layer.Kind) {
      case TBigMapLayer::TKind::Points:
        std::fprintf(f.get(), "{\"type\":\"Point\",\"coordinates\":[%.6f,%.6f]}}", flat.X(item.At.x()), flat.Y(item.At.y()));
        break;
      case TBigMapLayer::TKind::Lines:
        std::fputs("{\"type\":\"LineString\",\"coordinates\":", f.get());
        WriteRing(f.get(), item.Rings[0], flat);
        std::fputs("}}", f.get());
        break;
      case TBigMapLayer::TKind::Polygons:
        std::fputs("{\"type\":\"Polygon\",\"coordinates\":[", f.get());
        // The outer ring is stored first and the hole after it, the order GeoJSON expects.
        for (int r = 0; r < int(item.Rings.size()); ++r) {
          if (r) std::fputc(',', f.get());
          WriteRing(f.get(), item.Rings[std::size_t(r)], flat);
        }
        std::fputs("]}}", f.get());
        break;
    }
  }
  std::fputs("\n]}\n", f.get());
  return std::ferror(f.get()) == 0;
}

}  // namespace

bool WriteBigMapSource(const TBigMap& map, const QString& folder) {
  const QDir dir(folder);
  const char* const files[] = {"points.geojson", "lines.geojson", "polygons.geojson"};
  // Files are paired with layers by position, while the geometry type written follows the layer's
  // Kind.
  for (std::size_t l = 0; l < map.Layers.size() && l < 3; ++l)
    if (!WriteLayer(map, map.Layers[l], dir.filePath(files[l]))) return false;
  // {name} refers to the "name" property written with each feature. The three paths go in through
  // one arg call, so a "%2" inside a path is not replaced.
  const QString manifest = QString(R"({"title": "Big map", "crs": "EPSG:3857", "layers": [
 {"name": "layer 0", "objects": {"source": "%1", "text": "{name}"},
  "style": {"fill": "#E6503C", "stroke": "#781E1E", "markerSize": 3, "labels": true, "fontSize": 9}},
 {"name": "layer 1", "objects": {"source": "%2"}, "style": {"stroke": "#285AC8", "strokeWidth": 1}},
 {"name": "layer 2", "objects": {"source": "%3"}, "style": {"fill": "#C8E6AA", "stroke": "#3C6E28"}}]}
)").arg(dir.filePath(files[0]), dir.filePath(files[1]), dir.filePath(files[2]));
  QFile out(dir.filePath("big.json"));
  return out.open(QIODevice::WriteOnly) && out.write(manifest.toUtf8()) > 0;
}

}  // namespace orvix::bench
