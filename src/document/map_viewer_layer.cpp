/*
 * Holds one map layer and moves it between memory and its stream section. The header is read first
 * and yields the object count; the objects then follow as pairs of shape and text, which are
 * either kept or handed to a visitor one at a time. Kept shapes live in the layer's heap, while
 * three parallel lists hold their pointers, text bytes and text ends. Searches go through a
 * spatial index built on demand from those pointers, and adding or clearing objects discards it.
 */
#include "document/map_viewer_layer.h"

#include <algorithm>

#include "base/cp1251.h"
#include "base/stream_io.h"
#include "document/texts.h"
#include "document/write_limits.h"

namespace orvix {
namespace {

// The cast matters where char is signed: Windows-1251 letters from 0x80 up would be negative and
// get trimmed as control characters.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlankOrControl(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankOrControl(text.back())) text.remove_suffix(1);
  return text;
}

// Grows a vector the way push_back would, charging the added capacity, so
// the budget sees what the lists really hold.
template <class T>
void MakeRoom(std::vector<T>& list, size_t extra, TReadBudget* budget) {
  // A full list of 16 that needs one more grows to 32 and is charged for 16 elements; an empty one
  // that needs 40 goes straight to 40. The charge comes before the allocation.
  if (list.capacity() - list.size() >= extra) return;
  const size_t capacity = std::max({size_t(16), list.capacity() * 2, list.size() + extra});
  ChargeBudget(budget, (capacity - list.capacity()) * sizeof(T));
  list.reserve(capacity);
}

// Clears the budget the content was read with when the read ends, also on errors.
struct TBudgetScope {
  // Both the lists and the heap get the budget. It belongs to the caller, so neither may keep the
  // pointer after the load.
  TBudgetScope(TReadBudget*& slot, TLocalHeap& heap, TReadBudget* budget) : Slot(slot), Heap(heap) {
    Slot = Heap.Budget = budget;
  }
  ~TBudgetScope() { Slot = Heap.Budget = nullptr; }
  TReadBudget*& Slot;
  TLocalHeap& Heap;
};

}  // namespace

TMapViewerLayer::TMapViewerLayer() : Name(Utf8ToCp1251(document_texts::kDefaultLayerName)) {}

TMapViewerLayer::TMapViewerLayer(TMapViewerLayer&&) noexcept = default;
TMapViewerLayer& TMapViewerLayer::operator=(TMapViewerLayer&&) noexcept = default;

TMapViewerLayer::TContent& TMapViewerLayer::Content() {
  if (!FContent) FContent = std::make_unique<TContent>();
  return *FContent;
}

const std::vector<uint8_t>& TMapViewerLayer::Picture() const {
  // Static, so that the reference returned for a layer without content stays valid after the call.
  static const std::vector<uint8_t> none;
  return FContent ? FContent->Picture : none;
}

std::span<TShapeRecord* const> TMapViewerLayer::ObjectList() const {
  if (!FContent) return {};
  return FContent->Objects;
}

std::string_view TMapViewerLayer::ObjectText(int index) const {
  // Texts "ab" and "cde" give TextEnds 2 and 5, so index 1 starts at 2 and is 3 long. The index
  // must be in range, and the view lasts only until the texts change.
  const size_t i = size_t(index);
  const size_t start = i == 0 ? 0 : FContent->TextEnds[i - 1];
  return {FContent->TextBytes.data() + start, FContent->TextEnds[i] - start};
}

void TMapViewerLayer::AddObject(TShapeRecord* shape, std::string_view text) {
  const std::string_view trimmed = Trimmed(text);
  if (!shape || trimmed.empty()) return;
  TContent& c = Content();
  // Room is made in all three lists before any of them changes. If a charge or allocation throws,
  // they still have matching entries, and the insertions below need no reallocation.
  MakeRoom(c.TextBytes, trimmed.size(), c.Budget);
  MakeRoom(c.TextEnds, 1, c.Budget);
  MakeRoom(c.Objects, 1, c.Budget);
  c.TextBytes.insert(c.TextBytes.end(), trimmed.begin(), trimmed.end());
  c.TextEnds.push_back(c.TextBytes.size());
  c.Objects.push_back(shape);
  c.Index.reset();
}

// The picture stays: both readers call this after ReadHeader has already stored the new one.
void TMapViewerLayer::ClearObjects() {
  if (!FContent) return;
  FContent->Objects = {};
  FContent->TextBytes = {};
  FContent->TextEnds = {};
  FContent->Heap.Clear();
  FContent->Index.reset();
}

void TMapViewerLayer::BuildIndex() const {
  // Allowed in a const method because the constness of the unique_ptr does not extend to the
  // content it points to.
  if (FContent && !FContent->Index) FContent->Index = std::make_unique<TObjectIndex>(ObjectList());
}

std::string TMapViewerLayer::FindObjectText(const TFlatPoint& p, double tolerance) const {
  const int index = FindObject(p, tolerance);
  return index >= 0 ? std::string(ObjectText(index)) : std::string();
}

int TMapViewerLayer::FindObject(const TFlatPoint& p, double tolerance) const {
  if (!FContent) return -1;
  BuildIndex();
  const TObjectHit hit = FContent->Index->FindNearest(ObjectList(), p, tolerance);
  return hit.Found() ? int(hit.Index) : -1;
}

void TMapViewerLayer::LoadFromStream(TStream& stream, TReadBudget* budget) {
  const size_t count = ReadHeader(stream, budget);
  ClearObjects();
  if (count == 0) return;
  // With a picture, ReadHeader has already charged for the content block and created it. A layer
  // with neither picture nor objects never allocates one.
  if (!FContent) ChargeBudget(budget, sizeof(TContent));
  TContent& c = Content();
  const TBudgetScope scope(c.Budget, c.Heap, budget);
  for (size_t i = 0; i < count; ++i) {
    TShapeRecord* shape = ReadShape(stream, &c.Heap);
    // Read even when the shape is null, since the next object starts after this text. AddObject
    // then drops the pair.
    const std::string text = ReadStreamString(stream);
    AddObject(shape, text);
  }
}

void TMapViewerLayer::SkimFromStream(TStream& stream, TReadBudget* budget, const TObjectVisitor& visit) {
  const size_t count = ReadHeader(stream, budget);
  ClearObjects();
  for (size_t i = 0; i < count; ++i) {
    const std::optional<TShapeOutline> shape = SkimShape(stream);
    const std::string text = ReadStreamString(stream);
    // The objects LoadFromStream would keep, no others.
    if (const std::string_view trimmed = Trimmed(text); shape && !trimmed.empty()) visit(*shape, trimmed);
  }
}

// The order of reads must match SaveToStream. The object count comes last, leaving the stream at
// the first object.
size_t TMapViewerLayer::ReadHeader(TStream& stream, TReadBudget* budget) {
  CheckStreamVersion(stream, Version, kMaxVersion, document_texts::kLayerSection);
  Name = ReadStreamString(stream, budget);
  Visible = ReadStreamByte(stream);
  // Version 1 sections have no such byte, so the field keeps the value it had, 0 in a new layer.
  if (Version >= 2) Transparency = ReadStreamBoolean(stream);
  ImageIndex = ReadStreamInteger(stream);
  if (const size_t pictureBytes = ReadStreamCount(stream); pictureBytes > 0) {
    ChargeBudget(budget, sizeof(TContent));
    std::vector<uint8_t> picture;
    ReadStreamBytes(stream, pictureBytes, picture, budget);
    SetPicture(std::move(picture));
  }
  LowScale = ReadStreamDouble(stream);
  HighScale = ReadStreamDouble(stream);
  // A plain read: a stream ending here leaves zeros for the next checked
  // read to report.
  Extent = {};
  stream.Read(&Extent, sizeof Extent);
  return ReadStreamCount(stream);
}

void TMapViewerLayer::SaveToStream(TStream& stream) const {
  // The version is capped before it is written, and the same capped value decides below whether
  // the transparency byte follows, so the section agrees with its own number.
  const int32_t version = std::min(Version, kMaxVersion);
  // Checked before the first write, so a name that is too long leaves nothing of this layer in the
  // stream. An object's text is checked only after its shape has gone out.
  CheckStringFits(Name, document_texts::kNameLength);
  WriteStreamInteger(stream, version);
  WriteStreamString(stream, Name);
  WriteStreamByte(stream, Visible);
  if (version >= 2) WriteStreamByte(stream, Transparency);
  WriteStreamInteger(stream, ImageIndex);
  const std::vector<uint8_t>& picture = Picture();
  WriteStreamInteger(stream, CheckedCount(picture.size(), document_texts::kPictureBytes));
  if (!picture.empty()) WriteStreamBuffer(stream, picture.data(), picture.size());
  WriteStreamDouble(stream, LowScale);
  WriteStreamDouble(stream, HighScale);
  WriteStreamBuffer(stream, &Extent, sizeof Extent);
  WriteStreamInteger(stream, CheckedCount(ObjectList().size(), document_texts::kObjectCount));
  for (int i = 0; i < ObjectCount(); ++i) {
    WriteShape(stream, Objects(i));
    CheckStringFits(ObjectText(i), document_texts::kObjectTextLength);
    WriteStreamString(stream, ObjectText(i));
  }
}

}  // namespace orvix
