#include "toolbars/toolbar_layout.h"

#include "base/errors.h"
#include "base/stream_io.h"
#include "toolbars/texts.h"

namespace orvix {

TFixedToolbar& TToolbarLayout::AddFixedToolbar() {
  FToolbars.push_back(std::make_unique<TFixedToolbar>());
  return *FToolbars.back();
}

void TToolbarLayout::ClearToolbars() {
  while (!FToolbars.empty()) FToolbars.pop_back();
}

namespace {

void WritePosition(TStream& Stream, const TToolbarPosition& Position) {
  WriteStreamInteger(Stream, Position.X);
  WriteStreamInteger(Stream, Position.Y);
}

TToolbarPosition ReadPosition(TStream& Stream) {
  TToolbarPosition position;
  position.X = ReadStreamInteger(Stream);
  position.Y = ReadStreamInteger(Stream);
  return position;
}

void ReadRecord(TStream& Stream, TToolbarLayout& Layout) {
  if (ReadStreamInteger(Stream) != FixedToolbarKind) throw EStreamError(toolbar_texts::UnknownToolbarKind);
  TFixedToolbar& toolbar = Layout.AddFixedToolbar();
  toolbar.ToolbarName = ReadStreamString(Stream);
  toolbar.Visible = ReadStreamBoolean(Stream) != 0;
  toolbar.Position = ReadPosition(Stream);
  toolbar.ExtraWidth = ReadStreamInteger(Stream);
  toolbar.Floating = ReadStreamBoolean(Stream) != 0;
}

}  // namespace

void TToolbarLayout::WriteLayout(TStream& Stream) const {
  WriteStreamInteger(Stream, ToolbarLayoutVersion);
  WriteStreamInteger(Stream, Count());
  for (const auto& toolbar : FToolbars) {
    WriteStreamInteger(Stream, FixedToolbarKind);
    WriteStreamString(Stream, toolbar->ToolbarName);
    WriteStreamBoolean(Stream, toolbar->Visible);
    WritePosition(Stream, toolbar->Position);
    WriteStreamInteger(Stream, toolbar->ExtraWidth);
    WriteStreamBoolean(Stream, toolbar->Floating);
  }
  WriteStreamInteger(Stream, BarHeight);
}

void TToolbarLayout::ReadLayout(TStream& Stream) {
  ClearToolbars();
  std::int32_t version = 0;
  CheckStreamVersion(Stream, version, ToolbarLayoutVersion, toolbar_texts::LayoutSectionName);
  // Every record takes at least 22 bytes, so a huge count ends at the first
  // short read rather than in a huge allocation.
  const size_t count = ReadStreamCount(Stream);
  for (size_t i = 0; i < count; ++i) ReadRecord(Stream, *this);
  BarHeight = ReadStreamInteger(Stream);
}

}  // namespace orvix
