/*
 * Lays a string out on one unwrapped line with QTextLayout and keeps only glyph runs and clusters,
 * so drawing needs no layout. The constructor shapes the whole text and cuts it into clusters.
 * ApplyAdvances() can then rebuild the drawn runs from those clusters at the caller's spacing, and
 * Draw() paints whichever runs are current. NeedsShaping() looks at the text alone and needs no
 * object.
 */
#include "emf/player/shaped_text.h"

#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace orvix::emf {

namespace {

// Left-to-right scripts such as Thai or Devanagari depend on this list: the direction test in
// NeedsShaping() does not catch their letters.
bool ComplexScript(QChar::Script script) {
  switch (script) {
    case QChar::Script_Arabic: case QChar::Script_Syriac: case QChar::Script_Thaana: case QChar::Script_Nko:
    case QChar::Script_Hebrew: case QChar::Script_Devanagari: case QChar::Script_Bengali:
    case QChar::Script_Gurmukhi: case QChar::Script_Gujarati: case QChar::Script_Oriya: case QChar::Script_Tamil:
    case QChar::Script_Telugu: case QChar::Script_Kannada: case QChar::Script_Malayalam:
    case QChar::Script_Sinhala: case QChar::Script_Thai: case QChar::Script_Lao: case QChar::Script_Tibetan:
    case QChar::Script_Myanmar: case QChar::Script_Khmer: case QChar::Script_Mongolian:
      return true;
    default: return false;
  }
}

// The glyph runs of the laid-out line, moved so that the baseline's left end is at the origin.
QList<QGlyphRun> Runs(const QTextLayout& layout, int from, int length, double baseline) {
  QList<QGlyphRun> runs = layout.glyphRuns(from, length);
  for (QGlyphRun& run : runs) {
    QList<QPointF> positions = run.positions();
    for (QPointF& p : positions) p.ry() -= baseline;
    run.setPositions(positions);
  }
  return runs;
}

// Font, glyph index and position must all agree. A doubled letter repeats the index at another
// position and so does not count as shared.
bool Shares(const QList<QGlyphRun>& a, const QList<QGlyphRun>& b) {
  for (const QGlyphRun& x : a)
    for (const QGlyphRun& y : b) {
      if (!(x.rawFont() == y.rawFont())) continue;
      const QList<quint32> gx = x.glyphIndexes(), gy = y.glyphIndexes();
      const QList<QPointF> px = x.positions(), py = y.positions();
      for (qsizetype i = 0; i < gx.size(); ++i)
        for (qsizetype j = 0; j < gy.size(); ++j)
          if (gx[i] == gy[j] && px[i] == py[j]) return true;
    }
  return false;
}

}  // namespace

bool NeedsShaping(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t code = text[i].unicode();
    if (code < 0x300) continue;
    // A surrogate pair is looked up as one code point and its low half skipped; an unpaired
    // surrogate is looked up as it stands.
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
      code = QChar::surrogateToUcs4(text[i], text[i + 1]), ++i;
    const QChar::Direction direction = QChar::direction(code);
    if (direction == QChar::DirR || direction == QChar::DirAL || direction == QChar::DirNSM) return true;
    if (ComplexScript(QChar::script(code))) return true;
  }
  return false;
}

TShapedText::TShapedText(const QString& text, const QFont& font, bool rightToLeft) : FText(text) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  // Without AlignAbsolute, Qt would mirror AlignLeft to the right edge for right-to-left text.
  option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
  layout.setTextOption(option);
  // Qt otherwise drops most layout data at endLayout(), while the runs and cursor positions are
  // read after it.
  layout.setCacheEnabled(true);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  // With no line the width stays 0 and there are no runs or clusters, so Draw() paints nothing and
  // ApplyAdvances() returns at once.
  if (!line.isValid()) return;
  FWidth = line.naturalTextWidth();
  const double baseline = line.y() + line.ascent();
  FRuns = Runs(layout, -1, -1, baseline);
  // Clusters for placing at given advances: grapheme clusters, joined where
  // a ligature spans several.
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
  int first = 0;
  for (qsizetype next = graphemes.toNextBoundary(); next > 0; next = graphemes.toNextBoundary()) {
    TCluster cluster{first, int(next), 0, Runs(layout, first, int(next) - first, baseline)};
    // A glyph found in both ranges is a ligature: [0, 1) and [1, 2) become [0, 2). The runs are
    // fetched again for the joined range, since appending them would draw the glyph twice.
    if (!FClusters.empty() && Shares(FClusters.back().Runs, cluster.Runs)) {
      FClusters.back().Last = cluster.Last;
      FClusters.back().Runs = Runs(layout, FClusters.back().First, cluster.Last - FClusters.back().First, baseline);
    } else {
      FClusters.push_back(std::move(cluster));
    }
    first = int(next);
  }
  // In right-to-left text a cluster's first character is at its right edge, so the smaller of the
  // two ends is the left one.
  for (TCluster& c : FClusters) c.Left = std::min(line.cursorToX(c.First), line.cursorToX(c.Last));
}

void TShapedText::ApplyAdvances(const std::vector<QPointF>& advances) {
  // With too few advances the spacing from shaping stays in place.
  if (advances.size() < std::size_t(FText.size()) || FClusters.empty()) return;
  std::vector<const TCluster*> visual;
  for (const TCluster& c : FClusters) visual.push_back(&c);
  std::stable_sort(visual.begin(), visual.end(), [](const TCluster* a, const TCluster* b) { return a->Left < b->Left; });
  FRuns.clear();
  double x = 0;
  for (const TCluster* c : visual) {
    double width = 0;
    for (int i = c->First; i < c->Last; ++i) width += advances[std::size_t(i)].x();
    // Clusters shaped at 0 and 12 with advances 10 and 15 get shifts 0 and -2, and the width
    // becomes 25. The shift goes to copies of the runs, so another call starts again from the
    // shaped positions.
    const double shift = x - c->Left;
    for (QGlyphRun run : c->Runs) {
      QList<QPointF> positions = run.positions();
      for (QPointF& p : positions) p.rx() += shift;
      run.setPositions(positions);
      FRuns.append(run);
    }
    x += width;
  }
  FWidth = x;
}

void TShapedText::Draw(QPainter& painter, QPointF start) const {
  for (const QGlyphRun& run : FRuns) painter.drawGlyphRun(start, run);
}

}  // namespace orvix::emf
