#pragma once
// TLayerRaster: level of detail for layers whose records crowd the screen.
// Where a layer picture has many records per pixel of the view, replaying
// them all costs far more than copying the pixels they make. Such a layer is
// played as vectors the first time a view shows it; once the pass is done a
// background thread plays it again into square tiles at the view's exact
// mapping, and while that mapping lasts (redraws, pans, the way back to a
// wheel step already seen) the layer is copied from them. Zoomed in, the
// records thin out and the layer is played as vectors again.
//
// A tile holds exactly the pixels the play would have drawn there: it is made
// at the same stretch of the picture onto the same target, only shifted by
// whole device pixels, and only pictures whose every record paints opaque,
// aliased pixels regardless of what lies beneath take part (no text, bitmaps,
// raster operations, hatches or patterns). Printing never comes here.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QThreadPool>

#include "emf/emf_picture.h"

class QPainter;

namespace orvix {

class TLayerRaster {
public:
  // Logical pixels of a tile's side.
  static constexpr int kTileSize = 128;
  // Records in view per device pixel from which a layer is drawn from tiles,
  // from bench/viewer/layer_raster_bench on two cores: a record costs
  // 300-800 ns to play, a pixel of the window about 1-2.5 ns to copy from
  // tiles, so copying wins from about 0.008 records a pixel. The tiles are
  // made on a thread of their own, which takes a core from the next frames
  // while it plays; from 1/8 a record a pixel a frame from tiles costs about a
  // fiftieth of playing, worth that and the memory. Below it a layer is sparse.
  static constexpr double kDenseRecordsPerPixel = 1.0 / 8;
  static constexpr std::size_t kDefaultBudget = std::size_t(64) << 20;

  explicit TLayerRaster(std::size_t budget = kDefaultBudget);
  ~TLayerRaster();
  TLayerRaster(const TLayerRaster&) = delete;
  TLayerRaster& operator=(const TLayerRaster&) = delete;

  // Off: every layer is played as vectors (the figure of comparisons).
  bool Enabled = true;
  double RecordsPerPixel = kDenseRecordsPerPixel;

  // Whether Picture, stretched onto Target (whole logical pixels), is drawn
  // into Area of Canvas from tiles when it has them.
  bool Suits(const QPainter& canvas, const emf::TEmfPicture& picture, const QRectF& target, const QRectF& area);
  // Copies the picture's tiles meeting Area onto Canvas when every one of
  // them is made; false (nothing drawn) otherwise.
  bool DrawFromTiles(QPainter& painter, const emf::TEmfPicture& picture, const QRectF& target, const QRectF& area);
  // The tiles missing there are to be made once the pass is done.
  void Want(const std::shared_ptr<const emf::TEmfPicture>& picture, const QRectF& target, const QRectF& area,
            const QPainter& canvas);
  // The pass is done: the tiles wanted are made in the background, and those
  // of other scales still being made are given up.
  void MakeWanted();
  // A new pass: what the last one wanted is forgotten.
  void ForgetWanted() { FWanted.clear(); }
  // Waits until the background has made every tile asked for.
  void WaitForTiles();
  // Forgets every tile and stops making them (the pictures are going).
  void Clear();

  std::size_t Bytes() const { return FBytes; }
  std::size_t Budget() const { return FBudget; }
  void SetBudget(std::size_t bytes);
  std::size_t TileCount() const { return FTiles.size(); }
  // Tiles copied onto a canvas and tiles made, since the start.
  std::uint64_t TilesDrawn = 0;
  std::uint64_t TilesMade = 0;

private:
  // A picture at one mapping: what tiles of the same stretch share.
  struct TMapping {
    const emf::TEmfPicture* Picture;
    int Width, Height;  // of the target
    int Ratio100;       // device pixel ratio x 100
    friend bool operator==(const TMapping&, const TMapping&) = default;
  };
  struct TKey {
    TMapping Mapping;
    int Column, Row;  // from the target's top-left corner
    friend bool operator==(const TKey&, const TKey&) = default;
  };
  struct TKeyHash {
    std::size_t operator()(const TKey& k) const;
  };
  struct TTile {
    TKey Key;
    QImage Image;  // null where the picture paints nothing
  };
  // Tiles of one mapping to make, and what the background made of them.
  struct TJob {
    std::shared_ptr<const emf::TEmfPicture> Picture;
    TMapping Mapping;
    QRectF Target;
    QRect Tiles;
    qreal Ratio = 1;
    std::atomic<bool> Cancelled = false;
    // Filled by the background.
    std::vector<std::pair<QPoint, QImage>> Made;
    bool Blended = false;
  };
  struct TInbox {
    std::mutex Lock;
    std::vector<std::shared_ptr<TJob>> Done;
  };

  static TMapping MappingOf(const emf::TEmfPicture& picture, const QRectF& target, qreal ratio);
  static void Make(TJob& job);
  bool OpaqueOnly(const emf::TEmfPicture& picture);
  // Takes in the tiles the background has made.
  void Collect();
  const QImage* Find(const TKey& key);
  void Store(const TKey& key, QImage image);
  void Evict();
  bool Pending(const TMapping& mapping, QPoint tile) const;

  std::size_t FBudget;
  std::size_t FBytes = 0;
  // Most recently used first.
  std::list<TTile> FOrder;
  std::unordered_map<TKey, std::list<TTile>::iterator, TKeyHash> FTiles;
  std::unordered_map<const emf::TEmfPicture*, bool> FOpaque;
  std::vector<std::shared_ptr<TJob>> FWanted, FRunning;
  std::shared_ptr<TInbox> FInbox = std::make_shared<TInbox>();
  QThreadPool FPool;
};

}  // namespace orvix
