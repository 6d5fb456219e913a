#include "document/map_viewer_data.h"

#include <algorithm>
#include <cerrno>
#include <new>

#include "base/cp1251.h"
#include "base/errors.h"
#include "base/memory_stream.h"
#include "base/stream_io.h"
#include "base/texts.h"
#include "base/zlib_streams.h"
#include "document/password_scrambling.h"
#include "document/texts.h"
#include "document/whole_inflate.h"
#include "document/write_limits.h"

namespace orvix {

const std::string& MapViewerSignature() {
  static const std::string signature = Utf8ToCp1251(document_texts::kMapSignature);
  return signature;
}

TMapViewerData::TMapViewerData(TMapViewerDataOwner* viewer)
    : Title(Utf8ToCp1251(document_texts::kDefaultTitle)),
      Author(Utf8ToCp1251(document_texts::kDefaultAuthor)),
      Viewer(viewer) {}

TMapViewerData::~TMapViewerData() {
  ClearLayers();
  if (Viewer) Viewer->DocumentDestroyed(*this);
}

void TMapViewerData::SetLayerCount(int count) {
  const size_t n = size_t(std::max(count, 0));
  while (FLayers.size() > n) FLayers.pop_back();
  while (FLayers.size() < n) FLayers.emplace_back();
}

std::string TMapViewerData::UnscramblePassword(std::string_view stored) { return orvix::UnscramblePassword(stored); }

void TMapViewerData::LoadFromStream(TStream& resourceStream) {
  // A resource wholly in memory is inflated in one go, twice as fast as
  // streaming. Damaged data takes the streaming path, which keeps what can be
  // read and reports the precise error.
  if (const std::span<const uint8_t> packed = resourceStream.UnreadBytes(); !packed.empty()) {
    if (std::optional<TInflatedBytes> content = InflateWhole(packed)) {
      // Passed at once: a mapped resource lets go of the compressed bytes
      // before the document is built beside the inflated ones.
      resourceStream.Consume(content->Consumed);
      TInflatedStream stream(*content);
      ReadContent(stream);
      return;
    }
  }
  TInflateStream inflated(resourceStream);
  ReadContent(inflated);
  // Reading on to the end of the zlib stream verifies its checksum; bytes
  // after the document are tolerated, a stream cut short is not.
  uint8_t rest[256];
  while (inflated.Read(rest, sizeof rest) > 0) {
  }
  if (!inflated.Finished()) {
    errno = 0;
    RaiseStreamError(inflated, base_texts::kReadError);
  }
}

void TMapViewerData::ReadContent(TStream& stream) {
  // The system refusing memory says the same as the budget running out.
  // Either way the layers read so far are let go: kept, they would hold
  // the memory that just ran out while their owner goes on with them.
  try {
    try {
      ReadSections(stream);
    } catch (const std::bad_alloc&) {
      TReadBudget(MemoryBudget).Exceeded();
    }
  } catch (const EMemoryBudgetExceeded&) {
    ClearLayers();
    throw;
  }
}

void TMapViewerData::ReadSections(TStream& stream) {
  // Something that is not a packed map would only produce confusing errors
  // further on (or a garbage map), so a wrong signature ends the load.
  if (!CheckStreamSignature(stream, MapViewerSignature())) throw ESignatureMismatch(document_texts::kSignatureMismatch);
  CheckStreamVersion(stream, Version, kMaxVersion, document_texts::kDocumentSection);
  TReadBudget budget(MemoryBudget);
  Title = ReadStreamString(stream, &budget);
  Author = ReadStreamString(stream, &budget);
  if (const size_t iconBytes = ReadStreamCount(stream); iconBytes > 0) ReadStreamBytes(stream, iconBytes, Icon, &budget);
  // Layers are created as their sections arrive, so a damaged count cannot
  // make thousands of empty layers before the stream runs out.
  const size_t layerCount = ReadStreamCount(stream);
  ClearLayers();
  for (size_t i = 0; i < layerCount; ++i) {
    if (LayerSink) {
      PassLayer(stream, budget);
      continue;
    }
    budget.Charge(sizeof(TMapViewerLayer) + LayerOverhead);
    ReadLayer(stream, FLayers.emplace_back(), &budget);
  }
  MinScale = ReadStreamDouble(stream);
  MaxScale = ReadStreamDouble(stream);
  // Plain reads: a stream ending here leaves zeros for the next checked read.
  CoordinateUnits = DisplayUnits = 0;
  stream.Read(&CoordinateUnits, 1);
  stream.Read(&DisplayUnits, 1);
  BackgroundColor = uint32_t(ReadStreamInteger(stream));
  if (Version >= 2) Password = UnscramblePassword(ReadStreamString(stream));
}

void TMapViewerData::PassLayer(TStream& stream, const TReadBudget& budget) {
  // The layer is dropped once passed on, so it may use what is left of the
  // budget without keeping any of it.
  TReadBudget layerBudget(budget.Remaining());
  TMapViewerLayer layer;
  ReadLayer(stream, layer, &layerBudget);
  LayerSink(layer);
}

void TMapViewerData::ReadLayer(TStream& stream, TMapViewerLayer& layer, TReadBudget* budget) const {
  if (ObjectSink) layer.SkimFromStream(stream, budget, ObjectSink);
  else layer.LoadFromStream(stream, budget);
}

void TMapViewerData::WriteContent(TStream& stream) const { WriteSections(stream, {}); }

void TMapViewerData::WriteContentAndClear(TStream& stream) {
  WriteSections(stream, [&](size_t i) { FLayers[i] = TMapViewerLayer(); });
  ClearLayers();
}

void TMapViewerData::WriteSections(TStream& stream, const std::function<void(size_t)>& written) const {
  const int32_t version = std::min(Version, kMaxVersion);
  CheckStringFits(Title, document_texts::kTitleLength);
  CheckStringFits(Author, document_texts::kAuthorLength);
  CheckStringFits(Password, document_texts::kPasswordLength);
  WriteStreamString(stream, MapViewerSignature());
  WriteStreamInteger(stream, version);
  WriteStreamString(stream, Title);
  WriteStreamString(stream, Author);
  WriteStreamInteger(stream, CheckedCount(Icon.size(), document_texts::kIconBytes));
  if (!Icon.empty()) WriteStreamBuffer(stream, Icon.data(), Icon.size());
  WriteStreamInteger(stream, CheckedCount(FLayers.size(), document_texts::kLayerCount));
  for (size_t i = 0; i < FLayers.size(); ++i) {
    // A value the format cannot hold is reported with the layer it is in.
    try {
      FLayers[i].SaveToStream(stream);
    } catch (const EStreamError& e) {
      throw EStreamError(LayerLabel(int(i), FLayers[i].Name) + ": " + e.what());
    }
    if (written) written(i);
  }
  WriteStreamDouble(stream, MinScale);
  WriteStreamDouble(stream, MaxScale);
  WriteStreamByte(stream, CoordinateUnits);
  WriteStreamByte(stream, DisplayUnits);
  WriteStreamInteger(stream, int32_t(BackgroundColor));
  if (version >= 2) WriteStreamString(stream, ScramblePassword(Password));
}

void TMapViewerData::SaveToStream(TStream& resourceStream, int compressionLevel) const {
  TDeflateStream deflated(resourceStream, compressionLevel);
  WriteContent(deflated);
  deflated.Finish();
}

}  // namespace orvix
