#pragma once
// Grids for finding what a label's box would meet: the boxes taken so far,
// and point markers by the cell they lie in. Both are remade for each scale,
// with cells about a label long.

#include <algorithm>
#include <bit>
#include <cmath>
#include <climits>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "geometry/flat_types.h"

namespace orvix::tool {

inline bool Overlap(const TFlatRect& a, const TFlatRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Bottom < b.Top && b.Bottom < a.Top;
}

// The label boxes taken at one scale, in a grid of cells about a long label
// wide. Each cell holds a chain of its boxes; the cells over the map are an
// array (placement asks millions of them), any others a hash.
class TTakenGrid {
public:
  TTakenGrid(double cell, const TFlatRect& area) : FCell(cell) {
    const double x0 = std::floor(area.Left / cell), x1 = std::floor(area.Right / cell);
    const double y0 = std::floor(area.Bottom / cell), y1 = std::floor(area.Top / cell);
    if (!(InRange(x0) && InRange(x1) && InRange(y0) && InRange(y1)) || x1 < x0 || y1 < y0) return;
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > double(kMaxDenseCells)) return;
    FX0 = int64_t(x0), FY0 = int64_t(y0), FWidth = int64_t(x1 - x0) + 1, FHeight = int64_t(y1 - y0) + 1;
    FHeads.assign(size_t(FWidth * FHeight), kNone);
  }
  bool Hits(const TFlatRect& r) const {
    return ForCells(r, [&](int64_t x, int64_t y) {
      for (uint32_t e = Head(x, y); e != kNone; e = FEntries[e].Next)
        if (Overlap(FBoxes[FEntries[e].Box], r)) return true;
      return false;
    });
  }
  void Add(const TFlatRect& r) {
    const auto index = uint32_t(FBoxes.size());
    FBoxes.push_back(r);
    ForCells(r, [&](int64_t x, int64_t y) {
      uint32_t& head = HeadRef(x, y);
      FEntries.push_back({index, head});
      head = uint32_t(FEntries.size() - 1);
      return false;
    });
  }

private:
  static constexpr uint32_t kNone = UINT32_MAX;
  static constexpr size_t kMaxDenseCells = size_t(1) << 22;
  struct TEntry {
    uint32_t Box, Next;
  };
  static bool InRange(double cell) { return std::abs(cell) < 1e9; }
  uint32_t Head(int64_t x, int64_t y) const {
    if (x >= FX0 && y >= FY0 && x < FX0 + FWidth && y < FY0 + FHeight) return FHeads[size_t((x - FX0) * FHeight + (y - FY0))];
    const auto at = FOutside.find((x << 32) ^ (y & 0xFFFFFFFF));
    return at == FOutside.end() ? kNone : at->second;
  }
  uint32_t& HeadRef(int64_t x, int64_t y) {
    if (x >= FX0 && y >= FY0 && x < FX0 + FWidth && y < FY0 + FHeight) return FHeads[size_t((x - FX0) * FHeight + (y - FY0))];
    return FOutside.try_emplace((x << 32) ^ (y & 0xFFFFFFFF), kNone).first->second;
  }
  // A box of the placer is at most a few cells wide; one far out of any
  // range a map has (or not a number) meets nothing. Stops when `f` says so.
  template <class F>
  bool ForCells(const TFlatRect& r, F&& f) const {
    const double x0 = std::floor(r.Left / FCell), x1 = std::floor(r.Right / FCell);
    const double y0 = std::floor(r.Bottom / FCell), y1 = std::floor(r.Top / FCell);
    if (!(InRange(x0) && InRange(x1) && InRange(y0) && InRange(y1))) return false;
    for (int64_t x = int64_t(x0); x <= int64_t(x1); ++x)
      for (int64_t y = int64_t(y0); y <= int64_t(y1); ++y)
        if (f(x, y)) return true;
    return false;
  }
  double FCell;
  std::vector<TFlatRect> FBoxes;
  std::vector<TEntry> FEntries;
  std::vector<uint32_t> FHeads;
  int64_t FX0 = 0, FY0 = 0, FWidth = 0, FHeight = 0;
  std::unordered_map<int64_t, uint32_t> FOutside;
};

// Points by the cell of a grid they lie in, remade for each scale: sorted
// once, each cell a run of the sorted list.
class TMarkerGrid {
public:
  // `at(i)` is the place of the i-th of `count` points.
  template <class F>
  TMarkerGrid(size_t count, F&& at, double cell) : FCell(cell) {
    FSorted.reserve(count);
    for (uint32_t i = 0; i < count; ++i) FSorted.push_back({Key(at(i).X, at(i).Y), i});
    if (CountInCells()) return;
    std::sort(FSorted.begin(), FSorted.end());
    std::vector<std::pair<int64_t, std::pair<uint32_t, uint32_t>>> runs;
    for (size_t i = 0; i < FSorted.size();) {
      size_t end = i;
      while (end < FSorted.size() && FSorted[end].first == FSorted[i].first) ++end;
      runs.push_back({FSorted[i].first, {uint32_t(i), uint32_t(end)}});
      i = end;
    }
    Hash(runs);
  }
  // The point at `position` of the grid's order, in which the points of a
  // cell lie together.
  uint32_t PointAt(size_t position) const { return FSorted[position].second; }
  // Calls `f` with the position, in the grid's order, of each marker in the
  // cells the rectangle touches until it returns true.
  template <class F>
  bool Any(const TFlatRect& r, F&& f) const {
    const double x0 = std::floor(r.Left / FCell), x1 = std::floor(r.Right / FCell);
    const double y0 = std::floor(r.Bottom / FCell), y1 = std::floor(r.Top / FCell);
    if (!(std::abs(x0) < 1e9 && std::abs(x1) < 1e9 && std::abs(y0) < 1e9 && std::abs(y1) < 1e9)) return false;
    for (int64_t x = int64_t(x0); x <= int64_t(x1); ++x)
      for (int64_t y = int64_t(y0); y <= int64_t(y1); ++y) {
        const std::pair<uint32_t, uint32_t>* run = Run(x, y);
        if (!run) continue;
        for (uint32_t i = run->first; i < run->second; ++i)
          if (f(i)) return true;
      }
    return false;
  }

private:
  static int64_t Pack(int64_t x, int64_t y) { return (x << 32) ^ (y & 0xFFFFFFFF); }
  static int64_t CellX(int64_t key) { return key >> 32; }
  static int64_t CellY(int64_t key) { return int64_t(int32_t(uint32_t(key & 0xFFFFFFFF))); }
  // Where the occupied cells span no more than a few per point, the points
  // are sorted by counting into an array over that span: a look-up is an
  // index, not a hash, and placement asks millions of them.
  bool CountInCells() {
    const int64_t outside = Pack(int64_t(2e9), int64_t(2e9));
    int64_t x0 = INT64_MAX, x1 = INT64_MIN, y0 = INT64_MAX, y1 = INT64_MIN;
    for (const auto& [key, i] : FSorted) {
      if (key == outside) continue;
      x0 = std::min(x0, CellX(key)), x1 = std::max(x1, CellX(key));
      y0 = std::min(y0, CellY(key)), y1 = std::max(y1, CellY(key));
    }
    if (x0 > x1) return false;
    const double cells = double(x1 - x0 + 1) * double(y1 - y0 + 1);
    if (cells > 4.0 * double(FSorted.size()) + 4096) return false;
    FX0 = x0, FY0 = y0, FWidth = x1 - x0 + 1, FHeight = y1 - y0 + 1;
    FDense.assign(size_t(cells), {0, 0});
    const auto index = [&](int64_t key) { return size_t((CellX(key) - FX0) * FHeight + (CellY(key) - FY0)); };
    for (const auto& [key, i] : FSorted)
      if (key != outside) ++FDense[index(key)].second;
    uint32_t start = 0;
    for (auto& [first, end] : FDense) first = start, end = start += end;
    // The points out of range go last, in no cell.
    std::vector<uint32_t> next(FDense.size());
    for (size_t c = 0; c < FDense.size(); ++c) next[c] = FDense[c].first;
    std::vector<std::pair<int64_t, uint32_t>> sorted(FSorted.size());
    size_t last = start;
    for (const auto& entry : FSorted) sorted[entry.first == outside ? last++ : next[index(entry.first)]++] = entry;
    FSorted = std::move(sorted);
    return true;
  }
  const std::pair<uint32_t, uint32_t>* Run(int64_t x, int64_t y) const {
    if (!FDense.empty()) {
      if (x < FX0 || y < FY0 || x >= FX0 + FWidth || y >= FY0 + FHeight) return nullptr;
      return &FDense[size_t((x - FX0) * FHeight + (y - FY0))];
    }
    const int64_t key = Pack(x, y);
    for (size_t at = Slot(key);; at = (at + 1) & FMask) {
      if (FKeys[at] == key) return &FValues[at];
      if (FKeys[at] == kNoKey) return nullptr;
    }
  }
  // Elsewhere the occupied cells go into an open table, at most half full:
  // a look-up is a multiplication and a probe or two.
  void Hash(const std::vector<std::pair<int64_t, std::pair<uint32_t, uint32_t>>>& runs) {
    size_t capacity = 16;
    while (capacity < 2 * runs.size()) capacity *= 2;
    FMask = capacity - 1;
    FShift = 64 - std::countr_zero(capacity);
    FKeys.assign(capacity, kNoKey);
    FValues.assign(capacity, {0, 0});
    for (const auto& [key, run] : runs) {
      size_t at = Slot(key);
      while (FKeys[at] != kNoKey) at = (at + 1) & FMask;
      FKeys[at] = key, FValues[at] = run;
    }
  }
  size_t Slot(int64_t key) const { return size_t((uint64_t(key) * 0x9E3779B97F4A7C15ULL) >> FShift) & FMask; }
  // Points out of any range a map has (or not numbers) share one cell no box reaches.
  int64_t Key(double x, double y) const {
    const double cx = std::floor(x / FCell), cy = std::floor(y / FCell);
    if (!(std::abs(cx) < 1e9 && std::abs(cy) < 1e9)) return Pack(int64_t(2e9), int64_t(2e9));
    return Pack(int64_t(cx), int64_t(cy));
  }
  // No cell of a point has it: cells lie within a billion of the origin.
  static constexpr int64_t kNoKey = INT64_MIN;
  double FCell;
  std::vector<std::pair<int64_t, uint32_t>> FSorted;
  std::vector<int64_t> FKeys;  // the open table, when not dense
  std::vector<std::pair<uint32_t, uint32_t>> FValues;
  size_t FMask = 0;
  int FShift = 64;
  std::vector<std::pair<uint32_t, uint32_t>> FDense;
  int64_t FX0 = 0, FY0 = 0, FWidth = 0, FHeight = 0;
};

}  // namespace orvix::tool
