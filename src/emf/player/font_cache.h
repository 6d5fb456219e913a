#pragma once
// The Qt fonts for the DC's selected font, made again only when it or the scale changes.

#include "emf/emf_display_list.h"
#include "emf/player/path_builder.h"

#include <QFont>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRawFont>
#include <QString>

#include <thread>
#include <vector>

namespace orvix::emf {

// The font last made for a logical font and its glyph machinery. Strings with
// given advances are drawn glyph by glyph from one font file (the raw font).
class TFontCache {
 public:
  explicit TFontCache(bool antialias) : FAntialias(antialias) {}

  // Makes the fonts for `font` at `scaleX` x `scaleY` painter pixels per
  // logical unit. A play that
  // goes on in another thread gets fonts of its own again: a raw font keeps
  // the glyph engine of the thread that made it, which that thread may be
  // using at the same time for another play.
  void Use(const TEmfFont& font, double scaleX, double scaleY);

  const QFont& Font() const { return FFont; }
  // Font() without fallback fonts, for scripts nothing installed has.
  const QFont& Unmerged() const { return FUnmerged; }
  const QRawFont& Raw() const { return FRaw; }
  double EscapementDegrees() const { return FEscapement; }
  bool Smooth() const { return FSmooth; }  // glyphs drawn smoothed

  // One glyph of the raw font per character, or none when the font lacks one
  // (unless `missingAsBoxes`: then the font's box stands in).
  QList<quint32> Glyphs(const QString& text, bool missingAsBoxes) const;
  // Whole-pixel advances of the hinted glyphs and their sum; false when the
  // raw font cannot draw the text.
  bool Advances(const QString& text, bool missingAsBoxes, std::vector<QPointF>& advances, double& width) const;
  // Draws the text's glyphs from `at` at the given advances; false when the
  // raw font cannot draw it.
  bool DrawGlyphRun(QPainter& painter, const QString& text, bool missingAsBoxes, const std::vector<QPointF>& advances,
                    QPointF at) const;
  // Glyph outlines of a placed string, in the text's own frame. With
  // `placed`, each glyph is added to it with the transform that puts its
  // shared outline there (none when the string is not drawn glyph by glyph).
  QPainterPath Outline(const QString& text, const QFont& font, const std::vector<QPointF>& advances, QPointF at,
                       std::vector<TPathBuilder::TGlyph>* placed = nullptr) const;

  // Shared outlines are made at this pixel size, without grid fitting, once
  // for every play. Band is a glyph's shared outline stroked by a round pen
  // `width` of those pixels wide, as polygons fine enough for the glyph drawn
  // `pixels` high (a few sizes serve all: powers of two).
  static int SharedSize();
  static QPainterPath Band(const TPathBuilder::TGlyph& glyph, int width, int pixels);

 private:
  bool FAntialias;
  const TEmfFont* FSource = nullptr;
  double FScale = 0;  // both scales in one number
  std::thread::id FThread;  // where the fonts were made
  QFont FFont;
  QRawFont FRaw;  // FFont as one font file
  QFont FUnmerged;
  double FEscapement = 0;
  bool FSmooth = false;
  // The glyphs of the string asked for last, of FRaw.
  mutable QString FLastGlyphsText;
  mutable QList<quint32> FLastGlyphs;
  mutable bool FLastGlyphsMade = false;
};

}  // namespace orvix::emf
