#pragma once
// TMapViewer: the control that shows the packed map. It owns the document,
// presents its layers to the layered container, keeps the scale within the
// document's limits, answers object information and offers the viewer's six
// interaction modes under small numbers.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

#include <QString>

class QPrinter;

#include "container/layered_container.h"
#include "container/mode_table.h"
#include "document/map_viewer_data.h"
#include "emf/emf_picture.h"
#include "viewer/layer_raster.h"
#include "viewer/map_earth.h"
#include "viewer/texts.h"

namespace orvix {

class TBandedPlay;
class TOverviewPicture;

// One of the viewer's modes: its number, its class and the main window's
// action that chooses it.
struct TViewerMode {
  int Number;
  const TModeClass* Class;
  const texts::TActionText* Action;
};

// The modes of the mode table under their numbers, registered in this order.
const std::array<TViewerMode, kStandardModeCount>& ViewerModes();

class TMapViewer : public TLayeredContainer, public TMapViewerDataOwner {
  Q_OBJECT
public:
  // Mode numbers: those of the mode table, ModeNone and ModeOther.
  static constexpr int kModeNone = kModeNumberNone;
  static constexpr int kModeOther = kModeNumberOther;

  explicit TMapViewer(QWidget* parent = nullptr);
  ~TMapViewer() override;

  // Null while the control is being destroyed, and while the overview
  // stands in for a document that another thread is reading.
  TMapViewerData* Document() const { return FOverview ? nullptr : FDocument.get(); }

  // Until EndOverview the overview is drawn instead of the layers and gives
  // the full extent and the scale limits; nothing here touches the document
  // meanwhile. A question only the document answers (object information)
  // calls OnNeedDocument first, which is to read it and call EndOverview.
  void ShowOverview(std::shared_ptr<TOverviewPicture> overview);
  // The document is read: its layers are drawn from now on. What the window
  // shows stays until the next pass, which FinishRendering draws in one go.
  void EndOverview();
  bool ShowsOverview() const { return FOverview != nullptr; }
  const TOverviewPicture* Overview() const { return FOverview.get(); }
  std::function<void()> OnNeedDocument;
  // Parses the pictures of the document's visible layers. While the overview
  // is shown the thread that reads the document may call it, right after
  // the read: the control keeps off the pictures until EndOverview.
  void ParseVisiblePictures();
  void GetFullExtent(TFlatRect& r) override;
  bool DrawContent(QPainter& canvas, const TRect& pixelRect, TDeadline deadline) override;
  // Layer selected in the layer list, -1 for none; restricts object information.
  int SelectedLayerIndex = -1;

  int GetModeNumber() const;
  void SetModeNumber(int n);

  // Prints the visible part of the map on one page of Printer; a failure is
  // shown in the standard error message box.
  void PrintMap(QPrinter& printer);

  // Level of detail: dense layers drawn from tiles of their pixels.
  TLayerRaster& Raster() { return FRaster; }

  // The layer's picture, parsed on first use; null when it has none or it is damaged.
  const emf::TEmfPicture* LayerPicture(const TMapViewerLayer& layer);

  // Builds the object search indexes after the next complete picture, one
  // layer per turn of the event loop, so that the first frame does not wait
  // for them and input is served between layers; then calls Then.
  void BuildIndexesWhenDrawn(std::function<void()> then = {}) {
    FIndexesWanted = true;
    FAfterIndexes = std::move(then);
  }

  // Where the map lies on the Earth; null when that is unknown (a map
  // without a system and not in degrees).
  const TMapEarth* Earth() const { return FEarth.get(); }
  void SetEarth(std::unique_ptr<TMapEarth> earth);
  // Measures stay in the plane of the map even where the Earth is known.
  bool MeasureOnPlane = false;
  // The figure just reported through OnMeasureDistance or OnMeasureSquare,
  // measured on the ellipsoid; none when it is measured in the plane.
  const std::optional<TEarthMeasure>& EarthMeasure() const { return FEarthMeasure; }
  // Metres on the ellipsoid per map unit at the view's centre; none where
  // the Earth is unknown (the units table then gives the unit's length).
  std::optional<double> GroundAtViewCenter() const;
  // The container's figures in map units stay as they are; the ellipsoid's
  // are taken beside them before the events fire.
  void DoMeasureDistance(double length, double lastLength, double deltaX, double deltaY, double azimuth,
                         double angle) override;
  void DoMeasureSquare(double square, double perimeter, double lastLength, double deltaX, double deltaY,
                       double azimuth, double angle) override;

  // "По координатам...": the next point of a tracking typed as coordinates
  // (measuring between surveyed points). OnAskTrackPoint asks the user,
  // starting from Near; none when the user gave up. Without a handler the
  // command is not offered.
  std::function<std::optional<TFlatPoint>(TMapViewer& sender, const TFlatPoint& near)> OnAskTrackPoint;
  virtual std::optional<TFlatPoint> DoAskTrackPoint(const TFlatPoint& near);
  bool OffersTrackCommand(TTrackCommand command) const override;
  void TrackCommand(TFlatPoint& flatPos, int param) override;

  // The texts of the objects near FlatPos, as shown to the user.
  bool GetQuickInfo(const TFlatPoint& flatPos, QString& text) override;

  void DoValidateScale(double& scale) override;
  // Checked layers whose scale range holds the current ViewScale.
  void GetVisibleLayers(std::vector<TLayerRef>& list) override;
  bool GetLayerVisible(TLayerRef layer) override;
  void SetLayerVisible(TLayerRef layer, bool value) override;
  void GetLayerExtent(TLayerRef layer, TFlatRect& r) override;
  uint8_t GetLayerTransparency(TLayerRef layer) override;
  bool DrawLayer(TLayerRef layerRef, QPainter& canvas, const TRect& pixelRect, TDeadline deadline,
                 TLayerDrawFlags flags) override;
  void DoBeforeContentDraw(QPainter& canvas, const TRect& rect) override;
  void DoAfterContentDraw(QPainter& canvas, const TRect& rect) override;

private:
  void DocumentDestroyed(TMapViewerData& document) override;
  void BuildIndexFrom(int layer);
  // Parses the pictures of Layers not parsed yet, at the same time.
  void ParsePictures(const std::vector<TLayerRef>& layers);
  void DropPlay();
  std::optional<TEarthMeasure> MeasureTrackOnEarth(bool polygon) const;

  std::unique_ptr<TMapViewerData> FDocument;
  std::shared_ptr<TOverviewPicture> FOverview;
  std::unique_ptr<TMapEarth> FEarth;
  std::optional<TEarthMeasure> FEarthMeasure;
  std::unordered_map<const TMapViewerLayer*, std::shared_ptr<const emf::TEmfPicture>> FPictures;
  // The layer picture being drawn in slices, and its layer; a new pass drops it.
  std::unique_ptr<TBandedPlay> FPlay;
  TLayerRef FPlayLayer = nullptr;
  TLayerRaster FRaster;
  std::function<void()> FAfterIndexes;
  bool FIndexesWanted = false;
};

}  // namespace orvix
