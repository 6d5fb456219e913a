#pragma once
// Strings of complex scripts shaped and ordered by Qt's text layout, as the
// system shapes them under EXTTEXTOUTW: Arabic joined, Indic clusters
// formed, right-to-left runs in visual order, letters the font lacks from
// fallback fonts.

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <QString>

#include <vector>

namespace orvix::emf {

// True when `text` needs shaping or reordering: a right-to-left letter, a
// combining mark or a script whose letters change with their neighbours.
bool NeedsShaping(const QString& text);

class TShapedText {
 public:
  // `rightToLeft`: the string's reading order is right to left.
  TShapedText(const QString& text, const QFont& font, bool rightToLeft);

  // Along the baseline, from the left of the first glyph drawn.
  double Width() const { return FWidth; }
  // Places the shaped clusters at the given advances, one per UTF-16 unit in
  // logical order: each cluster takes the sum of its characters', and the
  // clusters follow one another in their visual order.
  void ApplyAdvances(const std::vector<QPointF>& advances);
  // Draws the glyphs with the baseline's left end at `start`.
  void Draw(QPainter& painter, QPointF start) const;

 private:
  // Characters [First, Last) whose glyphs are shaped together.
  struct TCluster {
    int First = 0, Last = 0;
    double Left = 0;  // shaped, from the line's left
    QList<QGlyphRun> Runs;
  };
  void FindClusters();

  QString FText;
  QList<QGlyphRun> FRuns;  // positions relative to the baseline's left end
  std::vector<TCluster> FClusters;
  double FWidth = 0;
};

}  // namespace orvix::emf
