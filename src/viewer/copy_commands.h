#pragma once
// Copying what the map shows: the object information at the pointer, the
// pointer's coordinates and the visible map as a picture.

#include <QString>

#include "geometry/flat_types.h"

namespace orvix {

class TMapViewer;

class TCopyCommands {
public:
  explicit TCopyCommands(TMapViewer& viewer) : FViewer(viewer) {}

  // The text the object information shows for the pointer's place over the
  // map; false, the clipboard untouched, when there is none.
  bool CopyInfo();
  // The pair in the user's notation, as the status bar shows it.
  void CopyPosition(const TFlatPoint& p);
  static QString PositionText(const TFlatPoint& p);
  // What the map area shows, at the screen's resolution.
  void CopyMapImage();

private:
  TMapViewer& FViewer;
};

}  // namespace orvix
