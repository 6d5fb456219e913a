// Maps that are valid by the format but inflate to far more than their size:
// the reader keeps to its memory budget and stops with a clear message, and
// what the document keeps per layer and per object stays small.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/memory_stream.h"
#include "document/map_viewer_data.h"

namespace orvix {
namespace {

constexpr size_t kMiB = size_t(1) << 20;

std::vector<uint8_t> HostileMap(const std::string& name) {
  const std::filesystem::path file = std::filesystem::path(ORVIX_SOURCE_DIR) / "tests/document/data/hostile" / name;
  std::ifstream in(file, std::ios::binary);
  EXPECT_TRUE(in) << file;
  return {std::istreambuf_iterator<char>(in), {}};
}

// Loads with `budget`; the message of the budget error, or empty on success.
std::string LoadWithin(const std::vector<uint8_t>& packed, size_t budget, TMapViewerData& doc) {
  doc.MemoryBudget = budget;
  TMemoryViewStream stream(packed);
  try {
    doc.LoadFromStream(stream);
  } catch (const EMemoryBudgetExceeded& e) {
    return e.what();
  }
  return {};
}

TEST(MemoryBudget, HostileMapsLoadOrStopWithTheMessage) {
  struct Case {
    const char* file;
    bool loads;
    int layers;  // when it loads
  };
  const Case cases[] = {
      {"F1-title-8388608-cyrillic.orvmap", true, 1}, {"F2-100-layers-8MB-names.orvmap", false, 0},
      {"F2b-1-layer-8MB-name.orvmap", true, 1},     {"F3-3M-layers-703KB.orvmap", false, 0},
      {"F3b-5M-objects-267KB.orvmap", false, 0},    {"F3c-40M-point-polygon.orvmap", false, 0},
      {"F9-icon-count-65535.orvmap", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TMapViewerData doc;
    const std::string message = LoadWithin(HostileMap(c.file), 64 * kMiB, doc);
    if (c.loads) {
      EXPECT_EQ(message, "");
      EXPECT_EQ(doc.LayerCount(), c.layers);
    } else {
      EXPECT_NE(message.find("Карта слишком велика"), std::string::npos) << message;
      EXPECT_NE(message.find("(64 МБ)"), std::string::npos) << message;
      EXPECT_EQ(doc.LayerCount(), 0);  // nothing held once the memory ran out
    }
  }
}

TEST(MemoryBudget, BigMapsWithinTheBudgetKeepEverything) {
  TMapViewerData doc;
  EXPECT_EQ(LoadWithin(HostileMap("F3b-5M-objects-267KB.orvmap"), 1024 * kMiB, doc), "");
  ASSERT_EQ(doc.LayerCount(), 1);
  EXPECT_EQ(doc.Layer(0).ObjectCount(), 5000000);
  TMapViewerData title;
  EXPECT_EQ(LoadWithin(HostileMap("F1-title-8388608-cyrillic.orvmap"), 64 * kMiB, title), "");
  EXPECT_EQ(title.Title.size(), 8388608u);  // kept as read
}

// A reader that takes layers one by one needs the memory of one layer.
TEST(MemoryBudget, LayersPassedOnAreNotKept) {
  TMapViewerData doc;
  int layers = 0;
  size_t names = 0;
  doc.LayerSink = [&](const TMapViewerLayer& layer) { ++layers, names += layer.Name.size(); };
  EXPECT_EQ(LoadWithin(HostileMap("F2-100-layers-8MB-names.orvmap"), 64 * kMiB, doc), "");
  EXPECT_EQ(layers, 100);
  EXPECT_EQ(names, 100u * 8388608);
  EXPECT_EQ(doc.LayerCount(), 0);
}

// A reader that only counts objects keeps none of their geometry: a polygon
// of 40 million points passes within a budget far below its 640 MB.
TEST(MemoryBudget, ObjectsPassedOnAreNotKept) {
  TMapViewerData doc;
  std::vector<TShapeOutline> seen;
  doc.ObjectSink = [&](const TShapeOutline& shape, std::string_view) { seen.push_back(shape); };
  doc.LayerSink = [](const TMapViewerLayer&) {};
  EXPECT_EQ(LoadWithin(HostileMap("F3c-40M-point-polygon.orvmap"), 64 * kMiB, doc), "");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].Kind, skPolygon);
  EXPECT_EQ(seen[0].NumPoints, 40000000);
}

// A record claiming more than the budget has left fails with the budget's
// message when the data is there, with the read error when it is not.
TEST(MemoryBudget, RecordsBeyondTheBudgetEndWithTheRightError) {
  TMapViewerData doc;
  doc.SetLayerCount(1);
  TMapViewerLayer& layer = doc.Layer(0);
  layer.AddObject(NewPolygonShape(&layer.Heap(), 200000, 1), "big");  // 3.2 MB of points
  TMemoryStream out;
  doc.WriteContent(out);
  const std::vector<uint8_t> content = out.TakeBytes();
  struct Case {
    size_t keptBytes;
    size_t budget;
    const char* error;  // a part of the message, empty: loads
  };
  const Case cases[] = {
      {content.size(), 1 << 20, "Карта слишком велика"},
      {600 << 10, 1 << 20, "Ошибка чтения из потока"},
      {content.size(), 8 << 20, ""},
  };
  for (const Case& c : cases) {
    TMapViewerData back;
    back.MemoryBudget = c.budget;
    TMemoryViewStream stream(std::span<const uint8_t>(content.data(), c.keptBytes));
    std::string message;
    try {
      back.ReadContent(stream);
    } catch (const EOrvixError& e) {
      message = e.what();
    }
    if (c.error[0]) EXPECT_EQ(message.rfind(c.error, 0), 0u) << message;
    else EXPECT_EQ(message, "");
  }
}

std::vector<uint8_t> Packed(const TMapViewerData& doc) {
  TMemoryStream out;
  doc.SaveToStream(out, 1);
  return out.TakeBytes();
}

// The bookkeeping of a bare layer and of a point object with a short text
// is a small multiple of what it stores, not kilobytes.
TEST(MemoryBudget, ElementsCostLittle) {
  TMapViewerData bare;
  bare.SetLayerCount(20000);
  TMapViewerData points;
  points.SetLayerCount(1);
  TMapViewerLayer& layer = points.Layer(0);
  for (int i = 0; i < 20000; ++i) layer.AddObject(NewPointShape(&layer.Heap()), "Точка " + std::to_string(i));
  struct Case {
    const TMapViewerData* doc;
    size_t budget;  // 150 bytes per layer, 120 per object
  };
  for (const Case& c : {Case{&bare, 20000 * 150}, Case{&points, 20000 * 120}}) {
    TMapViewerData back;
    EXPECT_EQ(LoadWithin(Packed(*c.doc), c.budget, back), "");
    EXPECT_EQ(back.LayerCount(), c.doc->LayerCount());
  }
  // What the owner spends per layer counts too.
  TMapViewerData listed;
  listed.LayerOverhead = 1000;
  EXPECT_NE(LoadWithin(Packed(bare), 20000 * 150, listed), "");
}

}  // namespace
}  // namespace orvix
