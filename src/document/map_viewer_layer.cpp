#include "document/map_viewer_layer.h"

#include <algorithm>

#include "document/cp1251.h"
#include "document/stream_io.h"
#include "document/texts.h"

namespace orvix {
namespace {

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlankOrControl(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankOrControl(text.back())) text.remove_suffix(1);
  return text;
}

// Object lists grow as objects arrive; a claimed count only sizes the first
// reservation up to this many entries.
constexpr size_t kMaxReserve = 1024;

}  // namespace

TMapViewerLayer::TMapViewerLayer() : Name(Utf8ToCp1251(document_texts::kDefaultLayerName)) {}

void TMapViewerLayer::AddObject(TShapeRecord* shape, std::string_view text) {
  const std::string_view trimmed = Trimmed(text);
  if (!shape || trimmed.empty()) return;
  FTexts.emplace_back(trimmed);
  FObjects.push_back(shape);
  FIndex.reset();
}

void TMapViewerLayer::ClearObjects() {
  FObjects.clear();
  FTexts.clear();
  FHeap.Clear();
  FIndex.reset();
}

void TMapViewerLayer::BuildIndex() const {
  if (!FIndex) FIndex = std::make_unique<TObjectIndex>(ObjectList());
}

std::string TMapViewerLayer::FindObjectText(const TFlatPoint& p, double tolerance) const {
  BuildIndex();
  const TObjectHit hit = FIndex->FindNearest(ObjectList(), p, tolerance);
  return hit.Found() ? FTexts[size_t(hit.Index)] : std::string();
}

void TMapViewerLayer::LoadFromStream(TStream& stream) {
  CheckStreamVersion(stream, Version, MaxVersion, document_texts::kLayerSection);
  Name = ReadStreamString(stream);
  Visible = ReadStreamByte(stream);
  if (Version >= 2) Transparency = ReadStreamBoolean(stream);
  ImageIndex = ReadStreamInteger(stream);
  if (const size_t pictureBytes = ReadStreamCount(stream); pictureBytes > 0) {
    std::vector<uint8_t> picture;
    ReadStreamBytes(stream, pictureBytes, picture);
    SetPicture(std::move(picture));
  }
  LowScale = ReadStreamDouble(stream);
  HighScale = ReadStreamDouble(stream);
  // A plain read: a stream ending here leaves zeros for the next checked
  // read to report.
  Extent = {};
  stream.Read(&Extent, sizeof Extent);
  const size_t count = ReadStreamCount(stream);
  ClearObjects();
  FObjects.reserve(std::min(count, kMaxReserve));
  FTexts.reserve(std::min(count, kMaxReserve));
  for (size_t i = 0; i < count; ++i) {
    TShapeRecord* shape = ReadShape(stream, &FHeap);
    const std::string text = ReadStreamString(stream);
    AddObject(shape, text);
  }
}

void TMapViewerLayer::SaveToStream(TStream& stream) const {
  const int32_t version = std::min(Version, MaxVersion);
  WriteStreamInteger(stream, version);
  WriteStreamString(stream, Name);
  WriteStreamByte(stream, Visible);
  if (version >= 2) WriteStreamByte(stream, Transparency);
  WriteStreamInteger(stream, ImageIndex);
  WriteStreamInteger(stream, int32_t(FPicture.size()));
  if (!FPicture.empty()) WriteStreamBuffer(stream, FPicture.data(), FPicture.size());
  WriteStreamDouble(stream, LowScale);
  WriteStreamDouble(stream, HighScale);
  WriteStreamBuffer(stream, &Extent, sizeof Extent);
  WriteStreamInteger(stream, int32_t(FObjects.size()));
  for (size_t i = 0; i < FObjects.size(); ++i) {
    WriteShape(stream, FObjects[i]);
    WriteStreamString(stream, FTexts[i]);
  }
}

}  // namespace orvix
