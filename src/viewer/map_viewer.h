#pragma once
// TMapViewer: the control that shows the packed map. It owns the document,
// presents its layers to the layered container, keeps the scale within the
// document's limits, answers object information and offers the viewer's six
// interaction modes under small numbers.

#include <array>
#include <memory>
#include <unordered_map>

#include <QString>

class QPrinter;

#include "container/layered_container.h"
#include "document/map_viewer_data.h"
#include "emf/emf_picture.h"
#include "viewer/texts.h"

namespace orvix {

class TBandedPlay;

// One of the viewer's modes: its number, its class and the main window's
// action that chooses it.
struct TViewerMode {
  int Number;
  const TModeClass* Class;
  const texts::TActionText* Action;
};

// The six modes under the numbers 1 to 6, registered in this order.
const std::array<TViewerMode, 6>& ViewerModes();

class TMapViewer : public TLayeredContainer, public TMapViewerDataOwner {
  Q_OBJECT
public:
  // Mode numbers: 0 none, 1 quick info, 2 zoom in, 3 zoom out, 4 pan,
  // 5 distance, 6 area, 7 some other handler.
  static constexpr int ModeNone = 0;
  static constexpr int ModeOther = 7;

  explicit TMapViewer(QWidget* Parent = nullptr);
  ~TMapViewer() override;

  // Null only while the control is being destroyed.
  TMapViewerData* Document() const { return FDocument.get(); }
  // Layer selected in the layer list, -1 for none; restricts object information.
  int SelectedLayerIndex = -1;

  int GetModeNumber() const;
  void SetModeNumber(int N);

  // Prints the visible part of the map on one page of Printer; a failure is
  // shown in the standard error message box.
  void PrintMap(QPrinter& Printer);

  // The layer's picture, parsed on first use; null when it has none or it is damaged.
  const emf::TEmfPicture* LayerPicture(const TMapViewerLayer& Layer);

  // Builds the object search indexes after the next complete picture, one
  // layer per turn of the event loop, so that the first frame does not wait
  // for them and input is served between layers; then calls Then.
  void BuildIndexesWhenDrawn(std::function<void()> Then = {}) {
    FIndexesWanted = true;
    FAfterIndexes = std::move(Then);
  }

  // The texts of the objects near FlatPos, as shown to the user.
  bool GetQuickInfo(const TFlatPoint& FlatPos, QString& Text) override;

  void DoValidateScale(double& Scale) override;
  // Checked layers whose scale range holds the current ViewScale.
  void GetVisibleLayers(std::vector<TLayerRef>& List) override;
  void GetFullExtent(TFlatRect& R) override;
  bool GetLayerVisible(TLayerRef Layer) override;
  void SetLayerVisible(TLayerRef Layer, bool Value) override;
  void GetLayerExtent(TLayerRef Layer, TFlatRect& R) override;
  uint8_t GetLayerTransparency(TLayerRef Layer) override;
  bool DrawLayer(TLayerRef Layer, QPainter& Canvas, const TRect& PixelRect, TDeadline Deadline,
                 TLayerDrawFlags Flags) override;
  void DoBeforeContentDraw(QPainter& Canvas, const TRect& Rect) override;
  void DoAfterContentDraw(QPainter& Canvas, const TRect& Rect) override;

private:
  void DocumentDestroyed(TMapViewerData& Document) override;
  void BuildIndexFrom(int Layer);
  // Parses the pictures of Layers not parsed yet, at the same time.
  void ParsePictures(const std::vector<TLayerRef>& Layers);
  void DropPlay();

  std::unique_ptr<TMapViewerData> FDocument;
  std::unordered_map<const TMapViewerLayer*, std::shared_ptr<const emf::TEmfPicture>> FPictures;
  // The layer picture being drawn in slices, and its layer; a new pass drops it.
  std::unique_ptr<TBandedPlay> FPlay;
  TLayerRef FPlayLayer = nullptr;
  std::function<void()> FAfterIndexes;
  bool FIndexesWanted = false;
};

}  // namespace orvix
