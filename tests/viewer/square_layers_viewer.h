#pragma once
// A shown viewer of two dense layers of squares over one extent: an opaque
// one under a translucent one, which is drawn through the layer buffer.

#include <QApplication>
#include <QSize>

#include <memory>

#include "tests/support/squares_picture.h"
#include "viewer/map_viewer.h"

namespace orvix::test {

struct TSquareLayers {
  int Squares = 20000;     // per layer
  int ColourEvery = 50;    // squares between brush changes
  QSize Client = {400, 300};
  bool Raster = true;      // tiles for dense layers
};

inline std::unique_ptr<TMapViewer> SquareLayersViewer(const TSquareLayers& setup) {
  auto viewer = std::make_unique<TMapViewer>();
  viewer->Raster().Enabled = setup.Raster;
  TMapViewerData& document = *viewer->Document();
  document.SetLayerCount(2);
  for (int i = 0; i < 2; ++i) {
    TMapViewerLayer& layer = document.Layer(i);
    layer.Visible = 1;
    layer.Transparency = i == 0 ? 100 : 0;
    layer.Extent = {0, 1000, 1000, 0};
    layer.SetPicture(SquaresPicture(setup.Squares, i * 11, setup.ColourEvery));
  }
  viewer->SetColor(Qt::white);
  viewer->show();
  viewer->resize(viewer->size() - viewer->viewport()->size() + setup.Client);
  QApplication::processEvents();
  return viewer;
}

}  // namespace orvix::test
