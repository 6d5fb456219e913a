/*
 * Builds a modal dialog that lays out tables of texts as a grid of image, keys and description.
 * The constructor adds the sections from top to bottom, and one row counter runs through them, so
 * each heading lands right below the previous section. Shortcuts pass through HelpKeyName on their
 * way into the key column, and the images are painted by small widgets that point into the
 * caller's image list. That list must therefore outlive the dialog.
 */
#include "viewer/help_window.h"

#include "viewer/dialog_frame.h"
#include "viewer/image_list.h"
#include "viewer/texts.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include <memory>
#include <span>
#include <utility>

namespace orvix {

namespace {

constexpr int kImageBoxSide = 17;

// Spans all three columns. The caller advances the row itself, unlike with AddRows. Every heading
// but the first gets 3 pixels above it to set its section off.
void AddHeading(QGridLayout& grid, int row, const char* text, bool first) {
  auto* label = new QLabel(QString::fromUtf8(text));
  QFont font = label->font();
  font.setBold(true);
  font.setPointSize(10);
  label->setFont(font);
  label->setContentsMargins(0, first ? 0 : 3, 0, 0);
  grid.addWidget(label, row, 0, 1, 3);
}

// The row's keys as shown: the action's shortcuts, then the map's own keys.
QString KeysText(const texts::THelpRowText& row) {
  // Only the action's shortcuts are rewritten by HelpKeyName; the map keys are shown as the table
  // has them. Shortcuts "Ctrl+Left" and null with map keys "X" give "Ctrl+←, X:".
  QStringList keys;
  if (row.Action)
    for (const char* key : {row.Action->ShortCut, row.Action->ShortCut2})
      if (key) keys << HelpKeyName(QString::fromLatin1(key));
  if (row.MapKeys) keys << QString::fromUtf8(row.MapKeys);
  return keys.join(QStringLiteral(", ")) + u':';
}

// Leaves `row` at the first free row, where the next heading goes.
void AddRows(QGridLayout& grid, int& row, const TImageList& images, std::span<const texts::THelpRowText> rows) {
  for (const auto& text : rows) {
    // Without an action, or with a negative image index, the first column stays empty.
    if (text.Action && text.Action->ImageIndex >= 0)
      grid.addWidget(new TImageBox(&images, text.Action->ImageIndex), row, 0);
    // Rows without an image keep the height of those with one.
    grid.setRowMinimumHeight(row, kImageBoxSide);
    grid.addWidget(new QLabel(KeysText(text)), row, 1);
    grid.addWidget(new QLabel(QString::fromUtf8(text.Description)), row, 2);
    ++row;
  }
}

}  // namespace

QString HelpKeyName(const QString& portableKey) {
  // Short names keep the key column narrow; arrows read better as arrows.
  static const std::pair<const char*, const char*> shortNames[] = {
      {"Backspace", "BkSp"}, {"Left", "←"}, {"Up", "↑"}, {"Right", "→"}, {"Down", "↓"}};
  // Whole parts are compared, so modifiers survive: "Ctrl+Left" becomes "Ctrl+←". A plus key
  // survives too, as "Ctrl++" splits into "Ctrl" and two empty parts, which join back to the same
  // text.
  QStringList parts = portableKey.split(u'+');
  for (QString& part : parts)
    for (const auto& [name, shown] : shortNames)
      if (part == QLatin1String(name)) part = QString::fromUtf8(shown);
  return parts.join(u'+');
}

TImageBox::TImageBox(const TImageList* images, int tag, QWidget* parent)
    : QWidget(parent), FImages(images), FTag(tag) {
  setFixedSize(kImageBoxSide, kImageBoxSide);
}

void TImageBox::paintEvent(QPaintEvent*) {
  if (!FImages) return;
  QPainter painter(this);
  FImages->Draw(painter, 0, 0, FTag, true);
}

TGrelvanMapViewerHelp::TGrelvanMapViewerHelp(const TImageList& images, QWidget* owner)
    : QDialog(owner, kFixedDialogFrame),
      Images(images) {
  setWindowTitle(QString::fromUtf8(texts::kHelpCaption));
  // Where the designed face is missing, its metric-compatible neighbour keeps
  // the texts within the designed size.
  QFont font;
  font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
  font.setPointSize(8);
  font.setStyleHint(QFont::SansSerif);
  setFont(font);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(0);
  grid->setColumnMinimumWidth(0, kImageBoxSide);
  grid->setColumnStretch(2, 1);
  int row = 0;
  AddHeading(*grid, row++, texts::kHelpModesHeading, true);
  AddRows(*grid, row, images, texts::kHelpModeRows);
  AddHeading(*grid, row++, texts::kHelpNavigationHeading, false);
  AddRows(*grid, row, images, texts::kHelpNavigationRows);
  AddHeading(*grid, row++, texts::kHelpMeasuringHeading, false);
  AddRows(*grid, row, images, texts::kHelpMeasuringRows);
  AddHeading(*grid, row++, texts::kHelpOtherHeading, false);
  AddRows(*grid, row, images, texts::kHelpOtherRows);

  auto* close = new QPushButton(QString::fromUtf8(texts::kButtonClose));
  close->setDefault(true);
  close->setFixedSize(75, 25);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 4, 12, 4);
  layout->setSpacing(4);
  // The labels and boxes have had no parent so far. Joining a layout that belongs to the dialog
  // makes them its children, so they are deleted with it, and the size hint below can count them.
  layout->addLayout(grid);
  layout->addStretch(1);
  layout->addWidget(close, 0, Qt::AlignHCenter);
  // The designed size, grown only where the system's font needs more room.
  setFixedSize(layout->sizeHint().expandedTo(QSize(335, 310)));
}

void ShowMapViewerHelp(const TImageList& images) {
  // The dialog is destroyed on return instead of lingering as a child of the active window. With
  // no active window it simply has no parent.
  const auto help = std::make_unique<TGrelvanMapViewerHelp>(images, QApplication::activeWindow());
  help->exec();
}

}  // namespace orvix
