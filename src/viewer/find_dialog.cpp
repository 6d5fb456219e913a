/*
 * Runs a search on each change of the field and shows the chosen match on the map. Search fills
 * FMatches and the list in the same order, so a list row is also the index ShowRow uses. Typing
 * and the arrow keys only move the list's selection; the map moves on Enter, a click or an
 * activated row.
 */
#include "viewer/find_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "viewer/map_find.h"
#include "viewer/texts.h"

namespace orvix {

TFindDialog::TFindDialog(TMapFind& find, QWidget* parent)
    : QDialog(parent, Qt::Tool), FFind(find), FField(new QLineEdit), FList(new QListWidget),
      FStatus(new QLabel) {
  setWindowTitle(QString::fromUtf8(texts::kFindCaption));
  // The layout gives the widgets this dialog as parent, which then deletes them.
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QString::fromUtf8(texts::kFindPrompt)));
  layout->addWidget(FField);
  layout->addWidget(FList, 1);
  layout->addWidget(FStatus);
  FField->setClearButtonEnabled(true);
  FField->installEventFilter(this);
  resize(320, 360);
  connect(FField, &QLineEdit::textChanged, this, &TFindDialog::Search);
  // With no current row currentRow() is -1; Enter then tries the first row, and ShowRow ignores it
  // if the list is empty.
  connect(FField, &QLineEdit::returnPressed, this, [this] { ShowRow(std::max(0, FList->currentRow())); });
  connect(FList, &QListWidget::itemActivated, this, [this] { ShowRow(FList->currentRow()); });
  connect(FList, &QListWidget::itemClicked, this, [this] { ShowRow(FList->currentRow()); });
}

void TFindDialog::Activate() {
  // The first time beside the window's top-right corner, off the map's
  // middle where the found place will be.
  if (!FPlaced && parentWidget()) {
    // Set once, so that later calls leave the window where the user has moved it.
    FPlaced = true;
    const QRect owner = parentWidget()->geometry();
    move(owner.right() - width() - 24, owner.top() + 90);
  }
  show();
  raise();
  activateWindow();
  FField->setFocus();
  FField->selectAll();
}

void TFindDialog::Search() {
  const TTextSearchResult result = FFind.Find(FField->text());
  FMatches = result.Matches;
  FList->clear();
  for (const TTextMatch& m : FMatches) FList->addItem(FFind.MatchCaption(m));
  if (!FMatches.empty()) FList->setCurrentRow(0);
  const QString count = QString::number(FMatches.size());
  // The blank field is tested first, so that an emptied field shows no message instead of "nothing
  // found".
  FStatus->setText(FField->text().trimmed().isEmpty() ? QString()
                   : FMatches.empty()                ? QString::fromUtf8(texts::kFindNothing)
                   : result.Truncated ? QString::fromUtf8(texts::kFindTruncatedFormat).arg(count)
                                      : QString::fromUtf8(texts::kFindCountFormat).arg(count));
}

void TFindDialog::ShowRow(int row) {
  if (row < 0 || row >= int(FMatches.size())) return;
  FFind.ShowMatch(FMatches[size_t(row)], TZoomMode::zmAnimated);
}

bool TFindDialog::eventFilter(QObject* watched, QEvent* event) {
  // Up and down in the field walk the list, so the hand stays on the keys.
  if (watched == FField && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key == Qt::Key_Down || key == Qt::Key_Up) && FList->count() > 0) {
      // The walk stops at both ends: Up on row 0 stays on row 0.
      const int row = std::clamp(FList->currentRow() + (key == Qt::Key_Down ? 1 : -1), 0, FList->count() - 1);
      FList->setCurrentRow(row);
      // Consumes the key, so the field itself does not handle it.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace orvix
