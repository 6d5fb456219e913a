#pragma once
// TBandedPlay: one play of a layer picture split into horizontal bands of the
// area, played at the same time by worker threads, each into its own rows of
// the canvas image. Every band draws exactly what the whole play draws there
// and the bands do not overlap, so the picture comes out as played in one
// piece; a big layer takes about its share of one core per band.

#include <memory>
#include <vector>

#include <QRectF>

#include "emf/player/emf_player.h"

class QPainter;

namespace orvix {

class TBandedPlay {
public:
  using TClock = emf::TEmfPlay::TClock;

  // Bands: how many pieces the area is cut into (at least one).
  TBandedPlay(const std::shared_ptr<const emf::TEmfPicture>& picture, const QRectF& target, const QRectF& area,
              int bands);

  // How many bands suit drawing Picture, stretched onto Target, into Area on
  // Canvas: one unless the canvas is an image under at most a translation
  // and both the area and the part of the picture in it are big enough to share.
  static int BandsFor(const QPainter& canvas, const QRectF& area, const QRectF& target,
                      const emf::TEmfPicture& picture);

  // As TEmfPlay::Resume: draws on until the picture is complete (true) or
  // Deadline passes; the bands that finish early wait for the others.
  bool Resume(QPainter& canvas, TClock::time_point deadline);
  const QRectF& Target() const { return FTarget; }
  const QRectF& Area() const { return FArea; }
  int BandCount() const { return int(FBands.size()); }

private:
  struct TBand {
    QRectF Rect;
    std::unique_ptr<emf::TEmfPlay> Play;
    bool Failed = false;
    bool Done() const { return Failed || Play->Done(); }
  };
  bool ResumeTogether(QPainter& canvas, TClock::time_point deadline);

  QRectF FTarget, FArea;
  std::vector<TBand> FBands;
};

}  // namespace orvix
