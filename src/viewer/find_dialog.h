#pragma once
// The find window: a field whose matches are listed while the user types;
// choosing one (Enter, a click) shows it on the map. It stays open beside
// the map for the next search.

#include <QDialog>

#include "document/text_index.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace orvix {

class TMapFind;

class TFindDialog : public QDialog {
public:
  TFindDialog(TMapFind& find, QWidget* parent);

  QLineEdit* Field() const { return FField; }
  QListWidget* List() const { return FList; }
  // Puts the cursor into the field with its text selected.
  void Activate();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Search();
  void ShowRow(int row);

  TMapFind& FFind;
  QLineEdit* FField;
  QListWidget* FList;
  QLabel* FStatus;
  std::vector<TTextMatch> FMatches;
  bool FPlaced = false;
};

}  // namespace orvix
