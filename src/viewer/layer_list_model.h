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
  void Fill(TMapViewerData* Document, const TLayerRoles& Roles);
  void Clear();
  // The layer a row shows; -1 for no row.
  int LayerOf(const QModelIndex& Index) const;

  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& Index, const QVariant& Value, int Role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& Index) const override;

  // A row's check box was switched; the layer's Visible is the receiver's to set.
  std::function<void(TLayerListModel&, int Layer, bool Checked)> OnCheckChange;

protected:
  virtual void DoCheckChange(int Layer, bool Checked);

private:
  TMapViewerData* FDocument = nullptr;
  std::vector<int> FLayers;
};

}  // namespace orvix
