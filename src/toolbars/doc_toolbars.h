#pragma once
// TDocToolbars: the toolbar set of one window. It captures where the window's
// dockable toolbars are, puts them back (apply), streams that description,
// keeps it in the registry and returns the toolbars to the window class's
// default layout.

#include <string>

#include <QObject>
#include <QPointer>

#include "base/memory_stream.h"
#include "toolbars/dock_control_bar.h"
#include "toolbars/toolbar_layout.h"

class QWidget;

namespace orvix {

class TRegistry;

class TDocToolbars : public QObject, public TToolbarLayout {
  Q_OBJECT
public:
  // Attaches to the bar: the bar and its toolbars get the shared pop-up
  // menu, the toolbars are captured and the window class's default layout
  // is recorded (once per class). A null bar gives a set without controls.
  explicit TDocToolbars(TDockControlBar* controlBar);
  // Writes the layout to the registry, then frees the entries.
  ~TDocToolbars() override;

  TDockControlBar* ControlBar() const { return FControlBar; }
  // Class name of the bar's owner: key of the default layout and of the stored one.
  std::string FormClassName;

  // Rebuilds the entries from the toolbar controls.
  void CaptureLayout();
  // Moves, docks, floats, shows and hides the toolbars as the entries say.
  void ApplyLayout();
  void SaveToStream(TStream& stream, bool capture);
  // Replaces the entries; does not touch the controls. Raises the stream errors.
  void LoadFromStream(TStream& stream);
  // Never reports: a failure leaves no partial value behind.
  void SaveToRegistry();
  // True when a stored layout was read; never reports.
  bool LoadFromRegistry();
  // The key under which every window's layout is kept, ending with "\".
  static std::string GetRegistryKey();
  void RestoreDefaultLayout();
  // Shows (the enabled ones) or hides all docked toolbars.
  void SwitchAllToolbars(bool on);

private:
  QWidget* Owner() const;
  void PlaceToolbars();

  QPointer<TDockControlBar> FControlBar;
};

// Where toolbar layouts are stored: the program's settings and the key of
// its storage manager ("Software\Company\Product\Version\"; empty for none).
struct TToolbarStorage {
  TRegistry* Registry = nullptr;
  std::string ManagerKey;
};
TToolbarStorage& ToolbarStorage();

// The registry value that holds a window's layout stream.
inline constexpr const char* kToolbarConfigurationValue = "Toolbar_Configuration";

// Shows or hides one toolbar, keeping its place (a floating one's window comes back unactivated).
void SetToolbarVisible(QWidget* toolbar, bool visible);
// Records the set's layout as the default of a window class, once per class.
void RegisterDefaultLayout(const std::string& formClassName, TDocToolbars& set);
// The default layout stream of a window class, or null.
TMemoryStream* FindDefaultLayout(const std::string& formClassName);

}  // namespace orvix
