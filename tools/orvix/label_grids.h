#pragma once
// Grids for finding what a label's box would meet: the boxes taken so far,
// and point markers by the cell they lie in. Both are remade for each scale,
// with cells about a label long.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "geometry/flat_types.h"

namespace orvix::tool {

inline bool Overlap(const TFlatRect& a, const TFlatRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Bottom < b.Top && b.Bottom < a.Top;
}

// The label boxes taken at one scale, in a grid of cells about a long label wide.
class TTakenGrid {
public:
  explicit TTakenGrid(double cell) : FCell(cell) {}
  bool Hits(const TFlatRect& r) const {
    bool hit = false;
    ForCells(r, [&](int64_t key) {
      const auto at = FCells.find(key);
      if (at == FCells.end()) return;
      for (const uint32_t i : at->second)
        if (Overlap(FBoxes[i], r)) hit = true;
    });
    return hit;
  }
  void Add(const TFlatRect& r) {
    const auto index = uint32_t(FBoxes.size());
    FBoxes.push_back(r);
    ForCells(r, [&](int64_t key) { FCells[key].push_back(index); });
  }

private:
  // A box of the placer is at most a few cells wide; one far out of any
  // range a map has (or not a number) meets nothing.
  template <class F>
  void ForCells(const TFlatRect& r, F&& f) const {
    const double x0 = std::floor(r.Left / FCell), x1 = std::floor(r.Right / FCell);
    const double y0 = std::floor(r.Bottom / FCell), y1 = std::floor(r.Top / FCell);
    if (!(std::abs(x0) < 1e9 && std::abs(x1) < 1e9 && std::abs(y0) < 1e9 && std::abs(y1) < 1e9)) return;
    for (int64_t x = int64_t(x0); x <= int64_t(x1); ++x)
      for (int64_t y = int64_t(y0); y <= int64_t(y1); ++y) f((x << 32) ^ (y & 0xFFFFFFFF));
  }
  double FCell;
  std::vector<TFlatRect> FBoxes;
  std::unordered_map<int64_t, std::vector<uint32_t>> FCells;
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
    std::sort(FSorted.begin(), FSorted.end());
    for (size_t i = 0; i < FSorted.size();) {
      size_t end = i;
      while (end < FSorted.size() && FSorted[end].first == FSorted[i].first) ++end;
      FRuns.emplace(FSorted[i].first, std::pair{uint32_t(i), uint32_t(end)});
      i = end;
    }
  }
  // Calls `f` with each marker in the cells the rectangle touches until it returns true.
  template <class F>
  bool Any(const TFlatRect& r, F&& f) const {
    const double x0 = std::floor(r.Left / FCell), x1 = std::floor(r.Right / FCell);
    const double y0 = std::floor(r.Bottom / FCell), y1 = std::floor(r.Top / FCell);
    if (!(std::abs(x0) < 1e9 && std::abs(x1) < 1e9 && std::abs(y0) < 1e9 && std::abs(y1) < 1e9)) return false;
    for (int64_t x = int64_t(x0); x <= int64_t(x1); ++x)
      for (int64_t y = int64_t(y0); y <= int64_t(y1); ++y) {
        const auto at = FRuns.find(Pack(x, y));
        if (at == FRuns.end()) continue;
        for (uint32_t i = at->second.first; i < at->second.second; ++i)
          if (f(FSorted[i].second)) return true;
      }
    return false;
  }

private:
  static int64_t Pack(int64_t x, int64_t y) { return (x << 32) ^ (y & 0xFFFFFFFF); }
  // Points out of any range a map has (or not numbers) share one cell no box reaches.
  int64_t Key(double x, double y) const {
    const double cx = std::floor(x / FCell), cy = std::floor(y / FCell);
    if (!(std::abs(cx) < 1e9 && std::abs(cy) < 1e9)) return Pack(int64_t(2e9), int64_t(2e9));
    return Pack(int64_t(cx), int64_t(cy));
  }
  double FCell;
  std::vector<std::pair<int64_t, uint32_t>> FSorted;
  std::unordered_map<int64_t, std::pair<uint32_t, uint32_t>> FRuns;
};

}  // namespace orvix::tool
