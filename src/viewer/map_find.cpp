#include "viewer/map_find.h"

#include <algorithm>

#include "document/full_texts.h"
#include "document/shape_measures.h"
#include "geometry/flat_rect.h"
#include "transliteration/simplified_text.h"
#include "viewer/map_marks.h"
#include "viewer/map_viewer.h"
#include "viewer/texts.h"

namespace orvix {
namespace {

// A found object fills this share of the view's shorter side at most.
constexpr double kObjectShare = 0.5;
// A point object is shown at this many times the scale that fits the map,
// unless the view is closer already.
constexpr double kPointZoom = 3;

}  // namespace

void TMapFind::EnsureIndex() {
  // FBuilt stays false while there is no document, so a later call tries again.
  if (FBuilt || !FViewer.Document()) return;
  FIndex.Build(*FViewer.Document());
  FBuilt = true;
}

TTextSearchResult TMapFind::Find(const QString& query) {
  EnsureIndex();
  const TMapViewerData* document = FViewer.Document();
  if (!document) return {};
  const auto visible = [document](int layer) { return document->Layer(layer).Visible != 0; };
  // The query takes the form the map stream gives its texts, so that a
  // letter with or without its diacritics finds both.
  return FIndex.Find(SimplifiedCp1251(query.toStdString()), visible, kMatchLimit);
}

QString TMapFind::MatchCaption(const TTextMatch& match) const {
  const TMapViewerData& document = *FViewer.Document();
  return QString::fromUtf8(texts::kFindMatchFormat)
      .arg(QString::fromStdString(FullObjectText(document, match.Layer, match.Object)),
           QString::fromStdString(FullLayerName(document, match.Layer)));
}

void TMapFind::ShowMatch(const TTextMatch& match, TZoomMode mode) {
  const TMapViewerData* document = FViewer.Document();
  if (!document || match.Layer >= document->LayerCount()) return;
  const TMapViewerLayer& layer = document->Layer(match.Layer);
  if (match.Object >= layer.ObjectCount()) return;
  const TShapeRecord* shape = layer.Objects(match.Object);
  const TFlatRect bounds = ShapeBounds(shape);
  const double w = bounds.Right - bounds.Left, h = bounds.Top - bounds.Bottom;
  if (w > 0 || h > 0) {
    const double gx = w / kObjectShare / 2 - w / 2, gy = h / kObjectShare / 2 - h / 2;
    FViewer.ZoomToRect({bounds.Left - gx, bounds.Top + gy, bounds.Right + gx, bounds.Bottom - gy}, mode);
  } else {
    const TFlatRect full = FViewer.FullExtent();
    const double fw = full.Right - full.Left, fh = full.Top - full.Bottom;
    double scale = FViewer.ViewScale();
    if (fw > 0 && fh > 0)
      scale = std::max(scale, kPointZoom * std::min(FViewer.ClientWidth() / fw, FViewer.ClientHeight() / fh));
    FViewer.CenterOn(FlatRectCenter(bounds), mode, scale);
  }
  FMarks.HighlightObject(shape);
}

}  // namespace orvix
