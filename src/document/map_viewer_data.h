#pragma once
// The packed map document: title, icon, layers and map-wide settings, read
// from (and, for the packing tool, written to) one zlib stream.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/read_budget.h"
#include "base/stream.h"
#include "document/full_texts.h"
#include "document/map_viewer_layer.h"

namespace orvix {

class TMapViewerData;

// What the owner of a document (the map viewer control) hears from it.
class TMapViewerDataOwner {
public:
  virtual ~TMapViewerDataOwner() = default;
  // The document is being destroyed: drop every reference to it.
  virtual void DocumentDestroyed(TMapViewerData& document) = 0;
};

// The packed map. Texts are Windows-1251 bytes; the icon is the raw bytes of
// an .ico file (empty: none). Layer 0 is drawn on top.
class TMapViewerData {
public:
  static constexpr int32_t kMaxVersion = 2;

  explicit TMapViewerData(TMapViewerDataOwner* viewer = nullptr);
  ~TMapViewerData();
  TMapViewerData(const TMapViewerData&) = delete;
  TMapViewerData& operator=(const TMapViewerData&) = delete;

  // Reads the document from a zlib stream (the data resource). Stops at the
  // first error and rethrows it; what was read before stays. What the
  // document keeps is charged to a budget of MemoryBudget bytes
  // (EMemoryBudgetExceeded past it).
  void LoadFromStream(TStream& resourceStream);
  // Writes the document as one zlib stream that LoadFromStream reads back.
  void SaveToStream(TStream& resourceStream, int compressionLevel = 9) const;
  // The same on the inflated bytes.
  void ReadContent(TStream& stream);
  void WriteContent(TStream& stream) const;
  // The same, freeing each layer as soon as its bytes are written, so that a
  // big map is never held both as layers and as bytes; no layers are left.
  void WriteContentAndClear(TStream& stream);

  void ClearLayers() { FLayers.clear(); }
  // Frees layers beyond `count`, appends default layers up to it.
  void SetLayerCount(int count);
  int LayerCount() const { return int(FLayers.size()); }
  // A new default layer at `index` (0: on top); the layers from there move
  // down, their full texts with them. References to the layers are not kept
  // valid, their shapes are.
  TMapViewerLayer& InsertLayer(int index) {
    const ptrdiff_t at = std::clamp<ptrdiff_t>(index, 0, ptrdiff_t(FLayers.size()));
    FullTexts.MoveLayersDown(int32_t(at));
    return *FLayers.emplace(FLayers.begin() + at);
  }
  TMapViewerLayer& Layer(int index) const { return const_cast<TMapViewerLayer&>(FLayers[size_t(index)]); }

  static std::string UnscramblePassword(std::string_view stored);

  int32_t Version = kMaxVersion;  // version read, or to be written
  std::string Title;
  std::string Author;
  std::vector<uint8_t> Icon;
  double MinScale = 1e-33;  // allowed ViewScale range, pixels per flat unit
  double MaxScale = 1e33;
  uint8_t CoordinateUnits = 0;
  uint8_t DisplayUnits = 0;
  uint32_t BackgroundColor = 0xFFFFFF;  // 0x00BBGGRR, or 0xFF0000nn: system colour nn
  std::string Password;                 // plain; empty: none
  TMapViewerDataOwner* Viewer = nullptr;
  // The exact forms of texts the stream holds simplified; they travel beside
  // the stream, not in it (see full_texts.h), and are kept by the caller.
  TFullTexts FullTexts;
  TFullTextsState FullTextsState = TFullTextsState::None;
  // Most memory a load may keep; DefaultReadBudget() unless set. A budget
  // overrun ends the load with EMemoryBudgetExceeded and no layers.
  size_t MemoryBudget = DefaultReadBudget();
  // Bytes the owner spends on each layer beyond the document (a list entry,
  // say), charged to the budget with the layer.
  size_t LayerOverhead = 0;
  // When set, a load hands each layer to it as soon as the layer is read
  // and keeps none: a reader that only summarises layers then needs the
  // memory of one layer, not of the whole map.
  std::function<void(const TMapViewerLayer&)> LayerSink;
  // When set, a load hands each object to it as it is read and keeps none,
  // so layers come without objects. A layer's objects reach it before the
  // layer reaches LayerSink.
  TObjectVisitor ObjectSink;

private:
  void ReadSections(TStream& stream);
  // Calls `written` with each layer's index once its bytes are out.
  void WriteSections(TStream& stream, const std::function<void(size_t)>& written) const;
  void PassLayer(TStream& stream, const TReadBudget& budget);
  void ReadLayer(TStream& stream, TMapViewerLayer& layer, TReadBudget* budget) const;

  // A deque: layers stay where they are as more arrive, without a pointer
  // and an allocation each.
  std::deque<TMapViewerLayer> FLayers;
};

// The signature at the start of the inflated document, in Windows-1251.
const std::string& MapViewerSignature();

}  // namespace orvix
