/*
 * Carries a window's toolbar arrangement between the controls, a list of named entries, and
 * streams. CaptureLayout turns controls into entries and ApplyLayout does the reverse; loading a
 * stream changes the entries alone, so the window follows only once ApplyLayout runs. Construction
 * captures before it registers the default, because registering writes whatever entries exist at
 * that moment. The default layouts sit in one process-wide list, looked up by window class name.
 */
#include "toolbars/doc_toolbars.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

#include "base/cp1251.h"
#include "storage/storage.h"
#include "toolbars/dock_control_bar.h"
#include "toolbars/dockable_toolbar.h"
#include "toolbars/floating_tool_window.h"
#include "toolbars/toolbars_menu.h"

namespace orvix {
namespace {

std::string NameOf(const QWidget* toolbar) { return Utf8ToCp1251(toolbar->objectName().toStdString()); }

// The control whose width a layout keeps for the extra-width toolbar.
QWidget* FirstChildWidget(const QWidget* toolbar) {
  // Just the front child is tried: if it is a layout or another non-widget object the result is
  // null, even when widgets follow it.
  const QObjectList& children = toolbar->children();
  return children.isEmpty() ? nullptr : qobject_cast<QWidget*>(children.front());
}

}  // namespace

TDocToolbars::TDocToolbars(TDockControlBar* controlBar) : FControlBar(controlBar) {
  if (!controlBar) return;
  FormClassName = WindowClassName(controlBar->Owner()).toStdString();
  controlBar->ToolbarSet = this;
  QMenu* popup = ToolbarPopupMenu();
  controlBar->PopupMenu = popup;
  for (QObject* child : controlBar->children())
    if (auto* toolbar = qobject_cast<TDockableToolbar*>(child)) toolbar->PopupMenu = popup;
  CaptureLayout();
  RegisterDefaultLayout(FormClassName, *this);
}

TDocToolbars::~TDocToolbars() {
  SaveToRegistry();
  ClearToolbars();
}

QWidget* TDocToolbars::Owner() const { return FControlBar ? FControlBar->Owner() : nullptr; }

void TDocToolbars::CaptureLayout() {
  // Without an owner the old entries stay, so a set with no bar keeps a layout it has loaded.
  if (!Owner()) return;
  ClearToolbars();
  BarHeight = FControlBar->height();
  for (TDockableToolbar* toolbar : OwnedToolbars(Owner())) {
    // PlaceToolbars finds toolbars by name, so an entry without one could not be matched again.
    if (toolbar->objectName().isEmpty()) continue;
    TFixedToolbar& entry = AddFixedToolbar();
    entry.ToolbarName = NameOf(toolbar);
    // isHidden() is not the opposite of isVisible(): a toolbar that is unhidden inside a window
    // not on screen still counts as visible here.
    entry.Visible = !toolbar->isHidden();
    entry.Floating = toolbar->Floating();
    const QPoint place = toolbar->LayoutPosition();
    entry.Position = {place.x(), place.y()};
    const QWidget* first = FirstChildWidget(toolbar);
    entry.ExtraWidth = entry.ToolbarName == kExtraWidthToolbarName && first ? first->width() : 0;
  }
}

void TDocToolbars::ApplyLayout() {
  QWidget* owner = Owner();
  if (!owner) return;
  TDockControlBar* bar = FControlBar;
  // The rearrangement shows as one change: drawing and band arrangement wait
  // until every toolbar is in place, and all of it is undone whatever happens.
  const bool frozen = bar->isVisible() && owner->isVisible() && owner->updatesEnabled();
  // Updates are stopped only if they were on, so the restore below cannot re-enable drawing that
  // other code had switched off.
  if (frozen) owner->setUpdatesEnabled(false);
  const QPointer<QWidget> activeWindow = QApplication::activeWindow();
  // Auto-size must be off before SetBarHeight, or StickControls would replace the captured height
  // with one computed from its rows.
  bar->SetAutoSize(false);
  bar->DisableAlign();
  // A nonzero count makes GetControlInfo skip measuring; with the handler detached as well, each
  // band keeps its control's current width.
  ++bar->ArrangeCount;
  TDockControlBar::TBandInfoEvent bandInfo = std::move(bar->OnBandInfo);
  bar->OnBandInfo = nullptr;
  struct TRestore {
    ~TRestore() {
      if (Bar) {
        // Count and handler go back before EnableAlign, whose realignment then measures the bands
        // as usual. SetAutoSize(true) arranges nothing yet, because alignment is still disabled at
        // that point.
        --Bar->ArrangeCount;
        Bar->OnBandInfo = std::move(BandInfo);
        Bar->SetAutoSize(true);
        Bar->EnableAlign();
      }
      if (ActiveWindow && QApplication::activeWindow() != ActiveWindow.data()) ActiveWindow->activateWindow();
      if (Frozen && Owner) Owner->setUpdatesEnabled(true);
    }
    QPointer<TDockControlBar> Bar;
    TDockControlBar::TBandInfoEvent BandInfo;
    QPointer<QWidget> ActiveWindow;
    QPointer<QWidget> Owner;
    bool Frozen;
  } restore{bar, std::move(bandInfo), activeWindow, owner, frozen};

  bar->SetBarHeight(BarHeight);
  PlaceToolbars();
  // Called directly, since Realign does nothing while alignment is disabled.
  bar->StickControls();
}

// From the first toolbar out of place onwards every toolbar is re-placed, so
// that later ones settle around it as they were captured.
void TDocToolbars::PlaceToolbars() {
  const std::vector<TDockableToolbar*> toolbars = OwnedToolbars(Owner());
  bool changed = false;
  for (int i = 0; i < Count(); ++i) {
    const TFixedToolbar& entry = Toolbars(i);
    const auto found = std::find_if(toolbars.begin(), toolbars.end(),
                                    [&](const TDockableToolbar* t) { return NameOf(t) == entry.ToolbarName; });
    if (found == toolbars.end()) continue;
    TDockableToolbar* toolbar = *found;
    if (entry.ToolbarName == kExtraWidthToolbarName)
      if (QWidget* first = FirstChildWidget(toolbar)) first->resize(entry.ExtraWidth, first->height());
    const QPoint place(entry.Position.X, entry.Position.Y);
    // Once set, the flag stays set: if the second of three entries differs, the first toolbar is
    // left alone and the second and third are both re-placed, even if the third already matches.
    changed = changed || toolbar->isHidden() == entry.Visible || toolbar->Floating() != entry.Floating ||
              toolbar->LayoutPosition() != place;
    if (!changed) continue;
    if (toolbar->Floating() != entry.Floating) {
      if (entry.Floating)
        toolbar->ManualFloat(QRect(place, toolbar->size()));
      else
        toolbar->ManualDock(FControlBar);
    }
    toolbar->SetLayoutPosition(place);
    SetToolbarVisible(toolbar, entry.Visible);
  }
}

void TDocToolbars::SaveToStream(TStream& stream, bool capture) {
  if (capture) CaptureLayout();
  WriteLayout(stream);
}

void TDocToolbars::LoadFromStream(TStream& stream) { ReadLayout(stream); }

void TDocToolbars::RestoreDefaultLayout() {
  if (!Owner()) {
    LoadFromRegistry();
    return;
  }
  TMemoryStream* layout = FindDefaultLayout(WindowClassName(Owner()).toStdString());
  if (!layout) return;
  // The stream is shared by the windows of the class and stands wherever its last write or read
  // ended, so it is rewound before each use.
  layout->SetPosition(0);
  LoadFromStream(*layout);
  ApplyLayout();
}

void TDocToolbars::SwitchAllToolbars(bool on) {
  if (!FControlBar) return;
  // Only docked toolbars are the bar's children: floating ones keep their state.
  for (QObject* child : FControlBar->children())
    if (auto* toolbar = qobject_cast<TDockableToolbar*>(child)) SetToolbarVisible(toolbar, on && toolbar->EnabledFlag());
  // The entries would otherwise still hold the visibility from before the switch.
  CaptureLayout();
}

void SetToolbarVisible(QWidget* toolbar, bool visible) {
  if (!toolbar || visible == !toolbar->isHidden()) return;
  // Showing or hiding a docked toolbar makes the bar realign through its event filter, which may
  // shift it; the place is noted first and put back last.
  const QPoint place = toolbar->pos();
  if (visible)
    if (auto* floating = qobject_cast<TFloatingToolWindow*>(toolbar->parentWidget())) floating->ShowInactive();
  toolbar->setVisible(visible);
  toolbar->move(place);
}

namespace {

struct TDefaultDocToolbar {
  std::string FormClassName;
  TMemoryStream Stream;
};

// Lives for the whole run: defaults are never replaced or removed.
std::vector<std::unique_ptr<TDefaultDocToolbar>>& DefaultLayouts() {
  // Held by pointer, so the stream addresses handed out by FindDefaultLayout stay valid when the
  // vector grows.
  static std::vector<std::unique_ptr<TDefaultDocToolbar>> layouts;
  return layouts;
}

}  // namespace

// The first window of a class decides its default; later calls with the same name return at once.
// The layout joins the list only after it is fully written, so an exception while saving records
// nothing.
void RegisterDefaultLayout(const std::string& formClassName, TDocToolbars& set) {
  if (FindDefaultLayout(formClassName)) return;
  auto layout = std::make_unique<TDefaultDocToolbar>();
  layout->FormClassName = formClassName;
  set.SaveToStream(layout->Stream, false);
  DefaultLayouts().push_back(std::move(layout));
}

TMemoryStream* FindDefaultLayout(const std::string& formClassName) {
  for (const auto& layout : DefaultLayouts())
    if (layout->FormClassName == formClassName) return &layout->Stream;
  return nullptr;
}

}  // namespace orvix
