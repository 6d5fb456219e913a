#pragma once
// Finding objects by their text and showing the one chosen: the text index
// of the viewer's document, searched over the visible layers, and the zoom
// to a match with its object highlighted for a moment.

#include <QString>

#include "container/container_view.h"
#include "document/text_index.h"

namespace orvix {

class TMapMarks;
class TMapViewer;

class TMapFind {
public:
  // Most matches listed; a longer list helps nobody pick one.
  static constexpr size_t kMatchLimit = 300;

  TMapFind(TMapViewer& viewer, TMapMarks& marks) : FViewer(viewer), FMarks(marks) {}

  // Builds the index on the first call; again after Invalidate.
  void EnsureIndex();
  void Invalidate() { FBuilt = false; }
  bool Built() const { return FBuilt; }
  TTextSearchResult Find(const QString& query);
  // The match's text and layer name as the list shows them.
  QString MatchCaption(const TTextMatch& match) const;
  // Fits the object into the view (a point keeps at least the current scale)
  // and highlights it.
  void ShowMatch(const TTextMatch& match, TZoomMode mode);

private:
  TMapViewer& FViewer;
  TMapMarks& FMarks;
  TTextIndex FIndex;
  bool FBuilt = false;
};

}  // namespace orvix
