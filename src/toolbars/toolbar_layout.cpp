/*
 * Keeps the toolbar records of a layout and stores them in a stream as version, count, records and
 * bar height. Fields carry no names, so reading depends on taking them in exactly the order they
 * were written.
 */
#include "toolbars/toolbar_layout.h"

#include "base/errors.h"
#include "base/stream_io.h"
#include "toolbars/texts.h"

namespace orvix {

// Each record has its own heap allocation, so the returned reference stays valid while more are
// added, until the record is removed.
TFixedToolbar& TToolbarLayout::AddFixedToolbar() {
  FToolbars.push_back(std::make_unique<TFixedToolbar>());
  return *FToolbars.back();
}

void TToolbarLayout::ClearToolbars() {
  while (!FToolbars.empty()) FToolbars.pop_back();
}

namespace {

void WritePosition(TStream& stream, const TToolbarPosition& position) {
  WriteStreamInteger(stream, position.X);
  WriteStreamInteger(stream, position.Y);
}

TToolbarPosition ReadPosition(TStream& stream) {
  TToolbarPosition position;
  // Separate statements fix the order of the two reads, X before Y.
  position.X = ReadStreamInteger(stream);
  position.Y = ReadStreamInteger(stream);
  return position;
}

void ReadRecord(TStream& stream, TToolbarLayout& layout) {
  // Checked before the record is added, so an unknown kind leaves no half-filled entry.
  if (ReadStreamInteger(stream) != kFixedToolbarKind) throw EStreamError(toolbar_texts::kUnknownToolbarKind);
  TFixedToolbar& toolbar = layout.AddFixedToolbar();
  toolbar.ToolbarName = ReadStreamString(stream);
  toolbar.Visible = ReadStreamBoolean(stream) != 0;
  toolbar.Position = ReadPosition(stream);
  toolbar.ExtraWidth = ReadStreamInteger(stream);
  toolbar.Floating = ReadStreamBoolean(stream) != 0;
}

}  // namespace

// A field added or moved here needs the same change in ReadRecord, or the values after it are
// misread.
void TToolbarLayout::WriteLayout(TStream& stream) const {
  WriteStreamInteger(stream, kToolbarLayoutVersion);
  WriteStreamInteger(stream, Count());
  for (const auto& toolbar : FToolbars) {
    WriteStreamInteger(stream, kFixedToolbarKind);
    WriteStreamString(stream, toolbar->ToolbarName);
    WriteStreamBoolean(stream, toolbar->Visible);
    WritePosition(stream, toolbar->Position);
    WriteStreamInteger(stream, toolbar->ExtraWidth);
    WriteStreamBoolean(stream, toolbar->Floating);
  }
  WriteStreamInteger(stream, BarHeight);
}

void TToolbarLayout::ReadLayout(TStream& stream) {
  // Old records go first; if a later read throws, they are not restored.
  ClearToolbars();
  std::int32_t version = 0;
  CheckStreamVersion(stream, version, kToolbarLayoutVersion, toolbar_texts::kLayoutSectionName);
  // Every record takes at least 22 bytes, so a huge count ends at the first
  // short read rather than in a huge allocation.
  const size_t count = ReadStreamCount(stream);
  for (size_t i = 0; i < count; ++i) ReadRecord(stream, *this);
  BarHeight = ReadStreamInteger(stream);
}

}  // namespace orvix
