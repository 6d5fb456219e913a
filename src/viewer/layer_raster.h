#pragma once
// TLayerRaster: level of detail for layers whose records crowd the screen.
// Where a layer picture has many records per pixel of the view, replaying
// them all costs far more than copying the pixels they make, so the layer is
// drawn once into square tiles at the view's exact mapping and drawn from
// them while that mapping lasts: redraws, pans and the way back to a wheel
// step already seen copy tiles instead of playing records. Zoomed in, the
// records thin out and the layer is played as vectors again.
//
// A tile holds exactly the pixels the play would have drawn there: it is made
// at the same stretch of the picture onto the same target, only shifted by
// whole device pixels, and only pictures whose every record paints opaque,
// aliased pixels regardless of what lies beneath take part (no text, bitmaps,
// raster operations, hatches or patterns). Printing never comes here.

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include <QImage>
#include <QRect>
#include <QRectF>

#include "emf/emf_picture.h"
#include "viewer/banded_play.h"

class QPainter;

namespace orvix {

class TLayerRaster;

// One layer drawn into an area from tiles: those missing are played first
// (in slices, as a layer is), then every tile meeting the area is copied.
class TRasterPlay {
public:
  using TClock = TBandedPlay::TClock;
  TRasterPlay(TLayerRaster& Raster, std::shared_ptr<const emf::TEmfPicture> Picture, const QRectF& Target,
              const QRectF& Area, qreal Ratio);
  bool Resume(QPainter& Canvas, TClock::time_point Deadline);
  const QRectF& Target() const { return FTarget; }
  const QRectF& Area() const { return FArea; }

private:
  void Finish(QPainter& Canvas);

  TLayerRaster& FRaster;
  std::shared_ptr<const emf::TEmfPicture> FPicture;
  QRectF FTarget, FArea;
  qreal FRatio;
  // Tiles found in the cache (held, so that making the others cannot evict
  // them), and the tile-aligned rectangle of the missing ones with its play.
  std::vector<std::pair<QPoint, QImage>> FFound;
  QRect FMissing;
  QImage FScratch;
  std::unique_ptr<TBandedPlay> FPlay;
};

class TLayerRaster {
public:
  // Logical pixels of a tile's side.
  static constexpr int TileSize = 128;
  // Records in view per device pixel from which a layer is drawn from tiles,
  // from bench/viewer/layer_raster_bench on two cores: a record costs
  // 300-800 ns to play, a pixel of the window about 1-2.5 ns to copy from
  // tiles (so copying wins from about 0.008 records a pixel) and about 5 ns
  // more on the pass that makes the tiles. From 1/8 a record a pixel that
  // first pass costs at most about a tenth more than playing, and every
  // later frame at that scale about a fiftieth; below it a layer is sparse.
  static constexpr double DenseRecordsPerPixel = 1.0 / 8;
  static constexpr std::size_t DefaultBudget = std::size_t(64) << 20;

  explicit TLayerRaster(std::size_t Budget = DefaultBudget) : FBudget(Budget) {}

  // Off: every layer is played as vectors (the figure of comparisons).
  bool Enabled = true;
  double RecordsPerPixel = DenseRecordsPerPixel;

  // Whether Picture, stretched onto Target (whole logical pixels), is drawn
  // into Area of Canvas from tiles.
  bool Suits(const QPainter& Canvas, const emf::TEmfPicture& Picture, const QRectF& Target, const QRectF& Area);
  std::unique_ptr<TRasterPlay> Play(std::shared_ptr<const emf::TEmfPicture> Picture, const QRectF& Target,
                                    const QRectF& Area, const QPainter& Canvas);
  // Forgets every tile (the pictures they were made of are going).
  void Clear();

  std::size_t Bytes() const { return FBytes; }
  std::size_t Budget() const { return FBudget; }
  void SetBudget(std::size_t Bytes);
  std::size_t TileCount() const { return FTiles.size(); }
  // Tiles copied onto a canvas and tiles played, since the start.
  std::uint64_t TilesDrawn = 0;
  std::uint64_t TilesMade = 0;

private:
  friend class TRasterPlay;
  struct TKey {
    const emf::TEmfPicture* Picture;
    int Width, Height;  // of the target: the mapping's stretch
    int Ratio100;       // device pixel ratio x 100
    int Column, Row;    // from the target's top-left corner
    friend bool operator==(const TKey&, const TKey&) = default;
  };
  struct TKeyHash {
    std::size_t operator()(const TKey& K) const;
  };
  struct TTile {
    TKey Key;
    QImage Image;  // null where the picture paints nothing
  };
  static TKey KeyOf(const emf::TEmfPicture& Picture, const QRectF& Target, qreal Ratio, QPoint Tile);
  const QImage* Find(const TKey& Key);
  void Store(const TKey& Key, QImage Image);
  void Evict();
  bool OpaqueOnly(const emf::TEmfPicture& Picture);

  std::size_t FBudget;
  std::size_t FBytes = 0;
  // Most recently used first.
  std::list<TTile> FOrder;
  std::unordered_map<TKey, std::list<TTile>::iterator, TKeyHash> FTiles;
  std::unordered_map<const emf::TEmfPicture*, bool> FOpaque;
};

}  // namespace orvix
