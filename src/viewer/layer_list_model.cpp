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
  if (const auto full = document.FullTexts.Find(LayerNameKey(layer))) return ShownUtf8Text(*full, ShortShownLength);
  const std::string_view name = document.Layer(layer).Name;
  return ShownUtf8Text(Cp1251ToUtf8(name.substr(0, size_t(ShortShownLength) + 1)), ShortShownLength);
}

}  // namespace

void TLayerListModel::Fill(TMapViewerData* Document, const TLayerRoles& Roles) {
  beginResetModel();
  FDocument = Document;
  FLayers.clear();
  if (Document) {
    for (int i = 0; i < Document->LayerCount(); ++i)
      if (Roles.OwnerOf(i) < 0) FLayers.push_back(i);
    FLayers.shrink_to_fit();
  }
  endResetModel();
}

void TLayerListModel::Clear() { Fill(nullptr, {}); }

int TLayerListModel::LayerOf(const QModelIndex& Index) const {
  if (!Index.isValid() || Index.model() != this || Index.row() < 0 || size_t(Index.row()) >= FLayers.size())
    return -1;
  // The document may have dropped its layers since (a failed load).
  const int layer = FLayers[size_t(Index.row())];
  return FDocument && layer < FDocument->LayerCount() ? layer : -1;
}

int TLayerListModel::rowCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : int(FLayers.size());
}

QVariant TLayerListModel::data(const QModelIndex& Index, int Role) const {
  const int layer = LayerOf(Index);
  if (layer < 0) return {};
  switch (Role) {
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

bool TLayerListModel::setData(const QModelIndex& Index, const QVariant& Value, int Role) {
  const int layer = LayerOf(Index);
  if (layer < 0 || Role != Qt::CheckStateRole) return false;
  const bool checked = Value.toInt() == Qt::Checked;
  if (checked != (FDocument->Layer(layer).Visible != 0)) DoCheckChange(layer, checked);
  emit dataChanged(Index, Index, {Qt::CheckStateRole});
  return true;
}

Qt::ItemFlags TLayerListModel::flags(const QModelIndex& Index) const {
  if (LayerOf(Index) < 0) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

void TLayerListModel::DoCheckChange(int Layer, bool Checked) {
  if (OnCheckChange) OnCheckChange(*this, Layer, Checked);
}

}  // namespace orvix
