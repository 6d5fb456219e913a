/*
 * Presents the layers that have no owner as a flat, checkable list. Fill picks them once, and
 * data, setData and flags all go through LayerOf, which turns a row back into a layer and rejects
 * stale indexes. A switched check box travels from setData through DoCheckChange to the callback;
 * the model itself never writes Visible. The document is held by plain pointer, so Clear or
 * another Fill must come before it is destroyed.
 */
#include "viewer/layer_list_model.h"

#include "base/cp1251.h"
#include "document/full_texts.h"
#include "document/map_viewer_data.h"
#include "viewer/image_list.h"
#include "viewer/shown_text.h"

namespace orvix {
namespace {

// Only what the list shows is converted: a name may be megabytes long, and
// the view asks for it at every paint.
QString ShownLayerName(const TMapViewerData& document, int layer) {
  if (const auto full = document.FullTexts.Find(LayerNameKey(layer))) return ShownUtf8Text(*full, kShortShownLength);
  const std::string_view name = document.Layer(layer).Name;
  // A cp1251 character is one byte, so the cut never splits one. The extra byte keeps a longer
  // name over the limit.
  return ShownUtf8Text(Cp1251ToUtf8(name.substr(0, size_t(kShortShownLength) + 1)), kShortShownLength);
}

}  // namespace

void TLayerListModel::Fill(TMapViewerData* document, const TLayerRoles& roles) {
  beginResetModel();
  FDocument = document;
  FLayers.clear();
  if (document) {
    // With owners -1, 0 and -1 the rows are layers 0 and 2.
    for (int i = 0; i < document->LayerCount(); ++i)
      if (roles.OwnerOf(i) < 0) FLayers.push_back(i);
    FLayers.shrink_to_fit();
  }
  endResetModel();
}

void TLayerListModel::Clear() { Fill(nullptr, {}); }

int TLayerListModel::LayerOf(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != this || index.row() < 0 || size_t(index.row()) >= FLayers.size())
    return -1;
  // The document may have dropped its layers since (a failed load).
  const int layer = FLayers[size_t(index.row())];
  return FDocument && layer < FDocument->LayerCount() ? layer : -1;
}

int TLayerListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(FLayers.size());
}

QVariant TLayerListModel::data(const QModelIndex& index, int role) const {
  const int layer = LayerOf(index);
  if (layer < 0) return {};
  switch (role) {
    case Qt::DisplayRole:
      return ShownLayerName(*FDocument, layer);
    case Qt::DecorationRole:
      return TImageList::Layers().Icon(FDocument->Layer(layer).ImageIndex);
    case Qt::CheckStateRole:
      return FDocument->Layer(layer).Visible ? Qt::Checked : Qt::Unchecked;
    case Qt::UserRole:
      return layer;
    default:
      return {};
  }
}

bool TLayerListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  const int layer = LayerOf(index);
  if (layer < 0 || role != Qt::CheckStateRole) return false;
  const bool checked = value.toInt() == Qt::Checked;
  // Setting the state a layer already has does not reach the callback.
  if (checked != (FDocument->Layer(layer).Visible != 0)) DoCheckChange(layer, checked);
  // Sent after the callback, so the view rereads whatever state the receiver left, even an
  // unchanged one.
  emit dataChanged(index, index, {Qt::CheckStateRole});
  return true;
}

Qt::ItemFlags TLayerListModel::flags(const QModelIndex& index) const {
  if (LayerOf(index) < 0) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

void TLayerListModel::DoCheckChange(int layer, bool checked) {
  if (OnCheckChange) OnCheckChange(*this, layer, checked);
}

}  // namespace orvix
