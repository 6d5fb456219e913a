/*
 * Turns a map overview into a flat byte record and back. Writing goes through a small appender;
 * reading goes through a bounds-checked cursor that remembers its first failure, so several fields
 * can be read before one check. The tiles of a parsed overview are views into the input bytes, not
 * copies, which is why the owner of those bytes travels along and ends up in Storage. The stream
 * readers find or collect such bytes and turn exceptions derived from std::exception into an empty
 * result.
 */
#include "document/map_overview.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "document/data_resource.h"

namespace orvix {
namespace {

constexpr std::array<char, 8> kMagic = {'O', 'R', 'V', 'X', 'O', 'V', 'W', '1'};

// Numbers go out lowest byte first whatever the host's order: U32(0x01020304) appends 04 03 02 01.
class TWriter {
public:
  std::vector<uint8_t> Bytes;
  void Raw(const void* data, size_t count) {
    const auto* b = static_cast<const uint8_t*>(data);
    Bytes.insert(Bytes.end(), b, b + count);
  }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) Bytes.push_back(uint8_t(v >> (8 * i)));
  }
  void F64(double v) {
    const auto bits = std::bit_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i) Bytes.push_back(uint8_t(bits >> (8 * i)));
  }
};

// Every read is checked against the end; a short one fails the whole parse.
class TReader {
public:
  explicit TReader(std::span<const uint8_t> bytes) : FBytes(bytes) {}
  bool Ok() const { return FOk; }
  bool AtEnd() const { return FPos == FBytes.size(); }
  size_t Remaining() const { return FBytes.size() - FPos; }
  std::span<const uint8_t> Take(size_t count) {
    // FPos never passes the size, so the subtraction cannot wrap, whereas FPos + count could. Once
    // FOk is false it stays so, and later reads give empty spans even if they would fit.
    if (!FOk || count > FBytes.size() - FPos) {
      FOk = false;
      return {};
    }
    const auto part = FBytes.subspan(FPos, count);
    FPos += count;
    return part;
  }
  uint32_t U32() {
    const auto b = Take(4);
    uint32_t v = 0;
    // After a failed Take the span is empty and the result is 0, so callers must ask Ok() before
    // trusting a zero.
    for (size_t i = 0; i < b.size(); ++i) v |= uint32_t(b[i]) << (8 * i);
    return v;
  }
  double F64() {
    const auto b = Take(8);
    uint64_t v = 0;
    for (size_t i = 0; i < b.size(); ++i) v |= uint64_t(b[i]) << (8 * i);
    return std::bit_cast<double>(v);
  }

private:
  std::span<const uint8_t> FBytes;
  size_t FPos = 0;
  bool FOk = true;
};

bool ValidExtent(const TFlatRect& r) {
  for (double v : {r.Left, r.Top, r.Right, r.Bottom})
    if (!std::isfinite(v)) return false;
  // Finite edges can still lie too far apart: -1e308 and 1e308 differ by infinity, which would
  // make Scale() zero.
  return r.Left < r.Right && r.Bottom < r.Top && std::isfinite(r.Right - r.Left) && std::isfinite(r.Top - r.Bottom);
}

bool Holds(const TFlatRect& outer, const TFlatRect& inner) {
  return outer.Left <= inner.Left && outer.Right >= inner.Right && outer.Bottom <= inner.Bottom && outer.Top >= inner.Top;
}

bool ValidScales(double low, double high) {
  return std::isfinite(low) && std::isfinite(high) && low > 0 && low <= high;
}

std::optional<TOverviewLevel> ReadLevel(TReader& in, int32_t previousWidth) {
  TOverviewLevel level;
  level.Width = int32_t(in.U32());
  level.Height = int32_t(in.U32());
  level.TileSize = int32_t(in.U32());
  // A size of 2^31 or more turns negative in the cast and is refused by the lower bounds. TileSize
  // must pass here before Columns() and Rows() divide by it.
  if (!in.Ok() || level.Width < 1 || level.Width > kMaxOverviewSide || level.Height < 1 ||
      level.Height > kMaxOverviewSide || level.TileSize < kMinOverviewTileSize ||
      level.TileSize > kMaxOverviewTileSize || level.Width <= previousWidth)
    return std::nullopt;
  // The tile count is not stored but follows from the sizes: 600 x 300 pixels in tiles of 256 give
  // 3 columns and 2 rows, so 6 tiles.
  const size_t count = size_t(level.Columns()) * size_t(level.Rows());
  // Each tile takes at least its byte count: more tiles cannot be there.
  if (count > in.Remaining() / 4) return std::nullopt;
  level.Tiles.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    // A zero length is valid and gives an empty tile. If the length itself is cut short, Take sees
    // the failure already recorded.
    const auto tile = in.Take(in.U32());
    if (!in.Ok()) return std::nullopt;
    level.Tiles.push_back(tile);
  }
  return level;
}

}  // namespace

// The field order must match ParseMapOverview. Each level's Tiles must hold Columns() * Rows()
// entries, since no count is written for the reader to go by.
std::vector<uint8_t> FormatMapOverview(const TMapOverview& o) {
  TWriter out;
  out.Raw(kMagic.data(), kMagic.size());
  for (const TFlatRect& r : {o.Extent, o.Area})
    for (double v : {r.Left, r.Top, r.Right, r.Bottom}) out.F64(v);
  for (double v : {o.MinScale, o.MaxScale}) out.F64(v);
  out.U32(o.BackgroundColor);
  out.U32(uint32_t(o.Title.size()));
  out.Raw(o.Title.data(), o.Title.size());
  out.U32(uint32_t(o.Levels.size()));
  for (const TOverviewLevel& level : o.Levels) {
    out.U32(uint32_t(level.Width));
    out.U32(uint32_t(level.Height));
    out.U32(uint32_t(level.TileSize));
    for (const std::span<const uint8_t> tile : level.Tiles) {
      out.U32(uint32_t(tile.size()));
      out.Raw(tile.data(), tile.size());
    }
  }
  // Bytes is a member of a local, so without the move it would be copied.
  return std::move(out.Bytes);
}

std::optional<TMapOverview> ParseMapOverview(std::span<const uint8_t> bytes, std::shared_ptr<const void> storage) {
  if (bytes.size() > kMaxMapOverviewBytes) return std::nullopt;
  TReader in(bytes);
  const auto magic = in.Take(kMagic.size());
  if (!in.Ok() || std::memcmp(magic.data(), kMagic.data(), kMagic.size()) != 0) return std::nullopt;
  TMapOverview o;
  for (TFlatRect* r : {&o.Extent, &o.Area}) {
    r->Left = in.F64();
    r->Top = in.F64();
    r->Right = in.F64();
    r->Bottom = in.F64();
  }
  o.MinScale = in.F64();
  o.MaxScale = in.F64();
  o.BackgroundColor = in.U32();
  const uint32_t titleSize = in.U32();
  if (!in.Ok() || titleSize > kMaxOverviewTitleBytes) return std::nullopt;
  const auto title = in.Take(titleSize);
  o.Title.assign(title.begin(), title.end());
  const uint32_t levels = in.U32();
  // The title size was checked before its bytes were taken; the remaining header values are
  // checked together here, before any level is read.
  if (!in.Ok() || !ValidExtent(o.Extent) || !ValidExtent(o.Area) || !Holds(o.Area, o.Extent) || !ValidScales(o.MinScale, o.MaxScale) || levels < 1 ||
      levels > kMaxOverviewLevels)
    return std::nullopt;
  for (uint32_t i = 0; i < levels; ++i) {
    // The first level is compared with width 0; after that, an equal or smaller width ends the
    // parse.
    std::optional<TOverviewLevel> level = ReadLevel(in, o.Levels.empty() ? 0 : o.Levels.back().Width);
    if (!level) return std::nullopt;
    o.Levels.push_back(std::move(*level));
  }
  if (!in.Ok() || !in.AtEnd()) return std::nullopt;
  o.Storage = std::move(storage);
  return o;
}

std::optional<TMapOverview> ReadMapOverview(std::unique_ptr<TStream> stream) {
  if (!stream) return std::nullopt;
  try {
    // A mapped resource is read where it lies, and kept mapped.
    if (const std::span<const uint8_t> mapped = stream->UnreadBytes(); !mapped.empty()) {
      // The span was taken before the move and stays usable because the stream object itself does
      // not move, only its ownership.
      std::shared_ptr<const TStream> kept = std::move(stream);
      return ParseMapOverview(mapped, std::move(kept));
    }
    auto bytes = std::make_shared<std::vector<uint8_t>>();
    std::vector<uint8_t> chunk(1 << 20);
    while (const size_t n = stream->Read(chunk.data(), chunk.size())) {
      // Checked before the chunk is appended, so an oversized stream is refused rather than cut
      // off.
      if (bytes->size() + n > kMaxMapOverviewBytes) return std::nullopt;
      bytes->insert(bytes->end(), chunk.begin(), chunk.begin() + ptrdiff_t(n));
    }
    // The vector has stopped growing, so the tile spans into it stay valid while Storage shares
    // it.
    return ParseMapOverview(*bytes, bytes);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<TMapOverview> ReadOwnMapOverview() {
  try {
    // Opening the resource happens outside ReadMapOverview's own try block, hence the one here.
    return ReadMapOverview(OpenOwnDataResource(kMapOverviewResourceName));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace orvix
