#pragma once
// TLayerListModel: the rows of the window's layer list, one per list entry
// (a layer that is not a band layer of another). A row keeps only its
// layer's index; name, icon and check state are read from the document
// when the view asks, so that a map of millions of layers costs a few bytes
// a row instead of a widget item each.

#include <functional>
#include <vector>

#include <QAbstractListModel>

#include "document/layer_roles.h"

namespace orvix {

class TMapViewerData;

class TLayerListModel : public QAbstractListModel {
  Q_OBJECT
public:
  using QAbstractListModel::QAbstractListModel;

  // Rows for every entry of the document; none for a null document.
  void Fill(TMapViewerData* document, const TLayerRoles& roles);
  void Clear();
  // The layer a row shows; -1 for no row.
  int LayerOf(const QModelIndex& index) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // A row's check box was switched; the layer's Visible is the receiver's to set.
  std::function<void(TLayerListModel&, int layer, bool checked)> OnCheckChange;

protected:
  virtual void DoCheckChange(int layer, bool checked);

private:
  TMapViewerData* FDocument = nullptr;
  std::vector<int> FLayers;
};

}  // namespace orvix
