#pragma once
// One layer of the packed map: a picture placed on a flat rectangle, plus the
// searchable shapes of its objects with their texts.

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/read_budget.h"
#include "base/stream.h"
#include "document/local_heap.h"
#include "document/object_index.h"
#include "document/shape_record.h"
#include "geometry/flat_types.h"

namespace orvix {

// Sees one object of a layer read without its geometry.
using TObjectVisitor = std::function<void(const TShapeOutline& shape, std::string_view text)>;

// A layer section of the packed map. Texts are Windows-1251 bytes. The
// picture is kept as the raw bytes of an enhanced metafile (empty: none).
class TMapViewerLayer {
public:
  static constexpr int32_t kMaxVersion = 2;

  TMapViewerLayer();
  TMapViewerLayer(const TMapViewerLayer&) = delete;
  TMapViewerLayer& operator=(const TMapViewerLayer&) = delete;
  // Moved, a layer keeps its shapes where they are: the heap moves whole.
  TMapViewerLayer(TMapViewerLayer&&) noexcept;
  TMapViewerLayer& operator=(TMapViewerLayer&&) noexcept;

  // Reads one layer section (the stream as inflated). With a budget, all
  // the layer keeps is charged to it.
  void LoadFromStream(TStream& stream, TReadBudget* budget = nullptr);
  // Reads a layer section as LoadFromStream does, with the same checks and
  // errors, but keeps none of its objects: each one LoadFromStream would keep
  // is handed to `visit` (its text trimmed) and dropped, so a reader that
  // only counts needs no memory for a layer's geometry.
  void SkimFromStream(TStream& stream, TReadBudget* budget, const TObjectVisitor& visit);
  // Writes what LoadFromStream reads, as section version min(Version, MaxVersion).
  void SaveToStream(TStream& stream) const;

  // Adds the shape with its text trimmed of blanks and control characters;
  // does nothing when the shape is null or the trimmed text is empty.
  void AddObject(TShapeRecord* shape, std::string_view text);
  // Empties the objects and texts and frees every shape of the heap.
  void ClearObjects();
  int ObjectCount() const { return FContent ? int(FContent->Objects.size()) : 0; }
  TShapeRecord* Objects(int index) const { return FContent->Objects[size_t(index)]; }
  std::string_view ObjectText(int index) const;
  std::span<TShapeRecord* const> ObjectList() const;
  // The text of the object nearest to p within `tolerance` (flat units),
  // empty when there is none. The spatial index behind it is built on the
  // first search and dropped whenever the objects change.
  std::string FindObjectText(const TFlatPoint& p, double tolerance) const;
  // The index of that object; -1 when there is none.
  int FindObject(const TFlatPoint& p, double tolerance) const;
  // Builds the spatial index now rather than on the first search.
  void BuildIndex() const;
  // The heap that owns the layer's shapes; new objects are allocated from it.
  TLocalHeap& Heap() { return Content().Heap; }

  bool ShownAtScale(double viewScale) const { return ScaleRangeHolds(LowScale, HighScale, viewScale); }
  // The same for a range [lowScale, highScale) held apart from a layer.
  static bool ScaleRangeHolds(double lowScale, double highScale, double viewScale) {
    const double low = std::isfinite(lowScale) && lowScale > 0 ? lowScale : 0;
    const double high = std::isfinite(highScale) && highScale > 0 ? highScale : 0;
    if (low > 0 && high > 0 && high <= low) return true;
    return (low == 0 || viewScale >= low) && (high == 0 || viewScale < high);
  }

  const std::vector<uint8_t>& Picture() const;
  bool HasPicture() const { return FContent && !FContent->Picture.empty(); }
  void SetPicture(std::vector<uint8_t> emf) { Content().Picture = std::move(emf); }

  int32_t Version = kMaxVersion;  // section version read, or to be written
  std::string Name;
  // The view scales (ViewScale) the layer is shown at: [LowScale, HighScale),
  // an end of 0 or less open; a reversed range (foreign or damaged) means always.
  double LowScale = 0;
  double HighScale = 0;
  TFlatRect Extent;  // the flat rectangle the picture is stretched onto
  uint8_t Visible = 0;
  int32_t ImageIndex = 0;
  uint8_t Transparency = 0;  // 0 opaque .. 255 invisible

private:
  // What only some layers have lives apart, so that a bare layer stays a
  // hundred-odd bytes. Texts are kept end to end in one buffer.
  struct TContent {
    std::vector<uint8_t> Picture;
    TLocalHeap Heap;
    std::vector<TShapeRecord*> Objects;
    std::vector<char> TextBytes;
    std::vector<size_t> TextEnds;  // end of each object's text in TextBytes
    std::unique_ptr<TObjectIndex> Index;
    TReadBudget* Budget = nullptr;  // while the layer is being read
  };
  TContent& Content();
  // Everything before the objects; gives their count.
  size_t ReadHeader(TStream& stream, TReadBudget* budget);

  std::unique_ptr<TContent> FContent;
};

}  // namespace orvix
