// The first results of a search while typing, on one layer of 10^6 objects
// with Russian and Latin names, against one full repaint of the demo map at
// 1280 x 800 (the frame the results must fit in). Read the search's time as
// a ratio of the repaint's, both from one run.
#include <QApplication>
#include <benchmark/benchmark.h>

#include <random>

#include "base/cp1251.h"
#include "base/file_stream.h"
#include "container/refresher.h"
#include "container/zoom_animation.h"
#include "document/map_viewer_data.h"
#include "document/text_index.h"
#include "viewer/map_viewer.h"

namespace {

using namespace orvix;

constexpr int ObjectCount = 1000000;
constexpr size_t kLimit = 300;

// Names of two to four syllables, a quarter of them two words, a tenth Latin.
std::string RandomName(std::mt19937& Random) {
  static const char* cyrillic[] = {"ка", "ли", "но", "вер", "ск", "ра", "мо", "ти", "ган", "ров",
                                   "бе", "зо", "пол", "ин", "ья", "ту", "ше", "гор", "дуб", "ель"};
  static const char* latin[] = {"ber", "lin", "ton", "ville", "ro", "ma", "stad", "burg", "fo", "ne"};
  const bool useLatin = Random() % 10 == 0;
  std::string name;
  const int words = Random() % 4 == 0 ? 2 : 1;
  for (int w = 0; w < words; ++w) {
    if (w) name += ' ';
    const int syllables = 2 + int(Random() % 3);
    for (int s = 0; s < syllables; ++s)
      name += useLatin ? latin[Random() % 10] : cyrillic[Random() % 20];
  }
  name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
  return Utf8ToCp1251(name);
}

struct TBigMap {
  TBigMap() {
    std::mt19937 random{7};
    Document.SetLayerCount(1);
    TMapViewerLayer& layer = Document.Layer(0);
    for (int i = 0; i < ObjectCount; ++i)
      layer.AddObject(NewShape(&layer.Heap(), 0, 0, skPoint), RandomName(random));
    Index.Build(Document);
  }
  TMapViewerData Document;
  TTextIndex Index;
};

TBigMap& BigMap() {
  static TBigMap map;
  return map;
}

void BM_FindWhileTyping(benchmark::State& State) {
  // What the field holds after each key of "горка"; then a name found
  // nowhere and one found only inside words, which both read every text.
  static const std::string typed[] = {Utf8ToCp1251("г"),    Utf8ToCp1251("го"),    Utf8ToCp1251("гор"),
                                      Utf8ToCp1251("горк"), Utf8ToCp1251("горка"), Utf8ToCp1251("жук"),
                                      Utf8ToCp1251("ерск")};
  const std::string& query = typed[size_t(State.range(0)) - 1];
  TBigMap& map = BigMap();
  size_t found = 0;
  for (auto _ : State) {
    const TTextSearchResult r = map.Index.Find(query, [](int) { return true; }, kLimit);
    found = r.Matches.size();
    benchmark::DoNotOptimize(r);
  }
  State.counters["matches"] = double(found);
}
BENCHMARK(BM_FindWhileTyping)->DenseRange(1, 7)->Unit(benchmark::kMillisecond);

void BM_TextIndexBuild(benchmark::State& State) {
  TBigMap& map = BigMap();
  for (auto _ : State) {
    TTextIndex index;
    index.Build(map.Document);
    benchmark::DoNotOptimize(index);
  }
}
BENCHMARK(BM_TextIndexBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

TMapViewer& DemoViewer() {
  static TMapViewer* viewer = [] {
    ZoomAnimation().Style = TZoomAnimationStyle::zsNone;
    auto* v = new TMapViewer;
    TFileRegionStream stream(ORVIX_DEMO_MAP);
    v->Document()->LoadFromStream(stream);
    v->show();
    for (int i = 0; i < 3 && (v->ClientWidth() != 1280 || v->ClientHeight() != 800); ++i) {
      v->resize(v->width() + 1280 - v->ClientWidth(), v->height() + 800 - v->ClientHeight());
      QApplication::processEvents();
    }
    v->ZoomToFullExtent(TZoomMode::zmNone);
    v->FinishRendering();
    TRefresher::Instance().Stop();
    return v;
  }();
  return *viewer;
}

void BM_DemoRepaint(benchmark::State& State) {
  TMapViewer& v = DemoViewer();
  for (auto _ : State) {
    v.InvalidateAll(true, false);
    v.FinishRendering();
  }
}
BENCHMARK(BM_DemoRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
