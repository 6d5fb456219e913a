/*
 * Builds the test window and points the toolbar storage at a registry in memory. The toolbars are
 * created as Mode, Help, Map, which gives the component order the tests expect, and the set is
 * attached once they stand on the bar. Each button overwrites LastView, so Map has to be made
 * last.
 */
#include "toolbar_fixture.h"

#include <QVBoxLayout>

namespace orvix::test {

// Buttons: 'b' a button, '|' a separator.
TDockableToolbar* TToolbarForm::MakeToolbar(const char* Name, const char* Caption, const char* Buttons, QPoint Place) {
  auto* toolbar = new TDockableToolbar(this, QString::fromUtf8(Name), QString::fromUtf8(Caption));
  for (const char* b = Buttons; *b; ++b) {
    if (*b == '|') {
      toolbar->AddSeparator();
    } else {
      LastView = new QAction(QStringLiteral("b"), this);
      toolbar->AddButton(LastView);
    }
  }
  toolbar->setParent(Bar);
  toolbar->move(Place);
  return toolbar;
}

TToolbarForm::TToolbarForm() {
  resize(640, 200);
  Bar = new TDockControlBar(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Bar);
  layout->addStretch();
  Mode = MakeToolbar("ToolBar", "Режим", "b|bbb|bb", {11, 2});
  Help = MakeToolbar("ToolBar2", "Помощь", "b|b", {330, 2});
  Map = MakeToolbar("ToolBar3", "Карта", "b|bb|b|b", {178, 2});
  Map->DragMode = TDragMode::Manual;
  Bar->StickControls();
  Toolbars = std::make_unique<TDocToolbars>(Bar);
}

// Releases the set while the bar and its toolbars still exist, as QWidget deletes its children
// later. The layout is saved at this point.
TToolbarForm::~TToolbarForm() { Toolbars.reset(); }

TScopedToolbarStorage::TScopedToolbarStorage(std::string ManagerKey) {
  ToolbarStorage() = {&Registry, std::move(ManagerKey)};
}

TScopedToolbarStorage::~TScopedToolbarStorage() { ToolbarStorage() = {}; }

}  // namespace orvix::test
