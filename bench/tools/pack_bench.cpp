// Packing the shared Natural Earth data: seconds per 10^5 vertices, libdeflate
// against zlib on the same document, and the peak memory of `orvix pack` on a
// large GeoJSON file against the file's size.
//
// The data folder is ORVIX_VECTOR_DATA, or the shared one beside the work tree.

#include <benchmark/benchmark.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>
#include <nlohmann/json.hpp>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "base/memory_stream.h"
#include "document/map_viewer_data.h"
#include "tools/orvix/manifest.h"
#include "tools/orvix/map_compression.h"

namespace orvix::tool {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

fs::path DataFolder() {
  if (const char* d = std::getenv("ORVIX_VECTOR_DATA")) return d;
  return fs::path(ORVIX_SOURCE_DIR) / "../shared/data/vector";
}

fs::path WorkFolder() {
  // Kept between runs: the large inputs take a while to write.
  const fs::path dir = fs::temp_directory_path() / "orvix_pack_bench";
  fs::create_directories(dir);
  return dir;
}

json Layer(const char* name, const fs::path& source, const json& style, const char* text = "{name}") {
  json objects = {{"source", source.string()}, {"text", text}};
  // The 10 m Shapefiles come without a .prj file; Natural Earth is WGS 84.
  if (source.extension() == ".shp") objects["sourceCrs"] = "EPSG:4326";
  return {{"name", name}, {"objects", objects}, {"style", style}};
}

// Natural Earth at 1:10m where the shared data has it (lakes, rivers, land
// borders), countries at 1:50m and the populated places, into Equal Earth.
fs::path NaturalEarthManifest() {
  const fs::path data = DataFolder(), ne10 = data / "ne10m", ru = data / "naturalearth_ru";
  const json manifest = {
      {"crs", "EPSG:8857"},
      {"layers",
       {Layer("Города", ru / "tz_cities.geojson", {{"fill", "#C03030"}, {"labels", true}, {"halo", "#FFFFFF"}}, "{name_ru}"),
        Layer("Реки", ne10 / "ne_10m_rivers_lake_centerlines.shp", {{"stroke", "#3D7CC9"}}, "{FID}"),
        Layer("Озёра", ne10 / "ne_10m_lakes.shp", {{"fill", "#CFE3F2"}}, "{FID}"),
        Layer("Границы", ne10 / "ne_10m_admin_0_boundary_lines_land.shp", {{"stroke", "#808080"}}),
        Layer("Страны", ru / "countries_50m.geojson", {{"fill", "#F4F1E6"}, {"labels", true}}, "{name_ru}")}}};
  const fs::path file = WorkFolder() / "natural_earth.json";
  std::ofstream(file) << manifest.dump(2);
  return file;
}

size_t Vertices(const OGRGeometry& g) {
  if (const auto* curve = dynamic_cast<const OGRSimpleCurve*>(&g)) return size_t(curve->getNumPoints());
  if (const auto* polygon = dynamic_cast<const OGRCurvePolygon*>(&g)) {
    size_t n = 0;
    for (int i = 0; i < polygon->getNumInteriorRings() + 1; ++i)
      n += Vertices(i ? *polygon->getInteriorRingCurve(i - 1) : *polygon->getExteriorRingCurve());
    return n;
  }
  if (const auto* collection = dynamic_cast<const OGRGeometryCollection*>(&g)) {
    size_t n = 0;
    for (const OGRGeometry* member : *collection) n += Vertices(*member);
    return n;
  }
  return 1;
}

// Every vertex of the manifest's sources, searchable objects or not.
size_t SourceVertices(const fs::path& manifest) {
  GDALAllRegister();
  size_t n = 0;
  const json m = json::parse(std::ifstream(manifest));
  for (const json& layer : m["layers"]) {
    const GDALDatasetUniquePtr ds(GDALDataset::Open(layer["objects"]["source"].get<std::string>().c_str(), GDAL_OF_VECTOR));
    for (const auto& feature : *ds->GetLayer(0))
      if (const OGRGeometry* g = feature->GetGeometryRef()) n += Vertices(*g);
  }
  return n;
}

// Vertices of every shape read, searchable or not, come from the same files.
void BM_PackNaturalEarth(benchmark::State& state) {
  const fs::path manifest = NaturalEarthManifest();
  const size_t vertices = SourceVertices(manifest);
  size_t packed = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    TMapViewerData document;
    std::vector<std::string> warnings;
    LoadManifest(manifest, document, warnings);
    packed = CompressMap(document).size();
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["vertices"] = double(vertices);
  state.counters["packed_MB"] = double(packed) / 1e6;
  state.counters["s_per_1e5_vertices"] = seconds / double(vertices) * 1e5;
}
BENCHMARK(BM_PackNaturalEarth)->Unit(benchmark::kMillisecond)->Iterations(3);

fs::path LargeGeoJson(size_t features);

// A one-layer manifest over a GeoJSON file.
fs::path GeoJsonManifest(const fs::path& input) {
  const json manifest = {{"layers", {{{"objects", {{"source", input.string()}}}, {"style", {{"fill", "#808080"}}}}}}};
  const fs::path file = input.parent_path() / (input.stem().string() + ".json");
  std::ofstream(file) << manifest.dump();
  return file;
}

// The same document content compressed by zlib at level 9 (what packing used
// before) and by libdeflate at several levels: time and size as ratios. Real
// coordinates (0) and the regular squares of a synthetic map (1).
void BM_CompressionLevels(benchmark::State& state) {
  TMapViewerData document;
  std::vector<std::string> warnings;
  LoadManifest(state.range(0) == 0 ? NaturalEarthManifest() : GeoJsonManifest(LargeGeoJson(100000)), document, warnings);
  TMemoryStream content;
  document.WriteContent(content);
  const std::vector<uint8_t>& bytes = content.Bytes();
  const auto time = [](auto&& f) {
    const auto start = std::chrono::steady_clock::now();
    const size_t size = f();
    return std::pair{std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), size};
  };
  for (auto _ : state) {
    const auto [zlibSeconds, zlibSize] = time([&] {
      uLongf size = compressBound(uLong(bytes.size()));
      std::vector<Bytef> out(size);
      compress2(out.data(), &size, bytes.data(), uLong(bytes.size()), 9);
      return size_t(size);
    });
    state.counters["zlib9_MB"] = double(zlibSize) / 1e6;
    state.counters["zlib9_s"] = zlibSeconds;
    for (int level : {1, 3, 6, 9, 12}) {
      const auto [s, size] = time([&] { return CompressMap(document, level).size(); });
      const std::string name = "deflate" + std::to_string(level);
      state.counters[name + "_time_vs_zlib9"] = s / zlibSeconds;
      state.counters[name + "_size_vs_zlib9"] = double(size) / double(zlibSize);
    }
  }
  state.counters["content_MB"] = double(bytes.size()) / 1e6;
}
BENCHMARK(BM_CompressionLevels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// A FeatureCollection of random squares with names, about `features` of them.
fs::path LargeGeoJson(size_t features) {
  const fs::path file = WorkFolder() / ("squares_" + std::to_string(features) + ".geojson");
  if (fs::exists(file)) return file;
  std::ofstream out(file);
  std::mt19937 random(7);
  std::uniform_real_distribution<double> lon(30, 60), lat(45, 63);
  out << R"({"type": "FeatureCollection", "features": [)" << '\n';
  out.precision(8);
  for (size_t i = 0; i < features; ++i) {
    const double x = lon(random), y = lat(random), d = 0.01;
    out << (i ? ",\n" : "") << R"({"type": "Feature", "properties": {"name": "Участок )" << i
        << R"(", "kind": )" << i % 7 << R"(}, "geometry": {"type": "Polygon", "coordinates": [[[)" << x << ", " << y
        << "], [" << x + d << ", " << y << "], [" << x + d << ", " << y + d << "], [" << x << ", " << y + d << "], ["
        << x << ", " << y << "]]]}}";
  }
  out << "\n]}\n";
  return file;
}

// Peak resident memory of one `orvix pack` run, as a multiple of the input
// file's size, and of a run on an empty manifest (the program's own baseline).
long PeakKilobytes(const fs::path& manifest, const fs::path& output) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::execl(ORVIX_TOOL, ORVIX_TOOL, "pack", manifest.c_str(), "-o", output.c_str(), "--map-only", nullptr);
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  return usage.ru_maxrss;
}

void BM_PackLargeGeoJsonMemory(benchmark::State& state) {
  const fs::path input = LargeGeoJson(size_t(state.range(0)));
  const fs::path dir = input.parent_path(), manifest = GeoJsonManifest(input);
  std::ofstream(dir / "empty.json") << "{}";
  long peak = 0, baseline = 0;
  for (auto _ : state) {
    peak = PeakKilobytes(manifest, dir / "large.bin");
    baseline = PeakKilobytes(dir / "empty.json", dir / "empty.bin");
  }
  const double inputKb = double(fs::file_size(input)) / 1024;
  state.counters["input_MB"] = inputKb / 1024;
  state.counters["peak_vs_input"] = double(peak) / inputKb;
  state.counters["peak_above_baseline_vs_input"] = double(peak - baseline) / inputKb;
}
BENCHMARK(BM_PackLargeGeoJsonMemory)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace orvix::tool
