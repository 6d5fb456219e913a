#pragma once
// TStorage keeps its window's placement and chosen properties of the window's
// objects in the settings branch of its storage manager: restored when the
// window is shown, saved when it closes (or is hidden or destroyed unsaved).

#include "storage/props_storage.h"
#include "storage/window_placement.h"

#include <QFlags>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace orvix {

class TRegistry;
class TStorageManager;

enum class TStorageOption : unsigned { soState = 1, soPosition = 2, soActiveControl = 4 };
Q_DECLARE_FLAGS(TStorageOptions, TStorageOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TStorageOptions)

// The class name of Window without its namespace, as the window class is
// known by in the settings; empty for none.
QString WindowClassName(const QObject* window);

class TStorage : public QObject {
  Q_OBJECT
public:
  using TNotifyEvent = std::function<void(TStorage&)>;
  using TGetDefaultWindowPosEvent = std::function<void(TStorage&, QRect& windowPos)>;
  using TGetDefaultWindowStateEvent = std::function<void(TStorage&, Qt::WindowState& windowState)>;
  using TStorageFilterFunc = std::function<void(TStorage&, bool& proceed)>;

  // Owner is the window (or another object, whose settings then lack a placement).
  explicit TStorage(QObject* owner);
  // Hands the window's events back.
  ~TStorage() override;

  bool Active = true;
  // The key includes the manager's plug-in and section parts.
  bool Plugin = true;
  TStorageOptions Options = TStorageOption::soState | TStorageOption::soPosition;
  TStoredProps StoredProps;
  TDefaultWindowPos DefaultWindowPos = TDefaultWindowPos::dwpMainFormCenter;

  TNotifyEvent OnSave;
  TNotifyEvent OnRestore;
  TGetDefaultWindowPosEvent OnGetDefaultWindowPos;
  TGetDefaultWindowStateEvent OnGetDefaultWindowState;
  TStorageFilterFunc OnSaveFilter;
  TStorageFilterFunc OnRestoreFilter;

  QString ManagerName() const { return FManagerName; }
  // Taken only when some manager has the name; otherwise the name becomes empty.
  void SetManagerName(const QString& name);
  // Adds "Component.Property" entries to StoredProps.
  void AddStoredProps(const QStringList& entries);

  // The window has been built: take over its show, hide, close and destroy
  // events and bind StoredProps to the window's objects.
  void Loaded();

  void SaveState();
  void RestoreState();
  // To be called first thing in the window's destructor: saves when unsaved.
  void WindowDestroying();

  TStorageManager* FindManager() const;
  QString GetStorageKey() const;
  // The window's class name, or "TUniversalForm" when the owner is no window.
  QString GetSectionName() const;

  // The user's value, else the machine's, else fallback.
  QString ReadStorageString(const QString& section, const QString& name, const QString& fallback);
  int ReadStorageInteger(const QString& section, const QString& name, int fallback);
  // Writes the user's value, and the machine's too (ignoring failures) when
  // the manager stores to the local machine.
  void WriteStorageString(const QString& section, const QString& name, const QString& value);
  void WriteStorageInteger(const QString& section, const QString& name, int value);

  // Saves every active storage whose window was shown (the desktop session ends).
  static void SaveAll();

protected:
  virtual void DoSave();
  virtual void DoRestore();
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QWidget* Window() const;
  QString ValueKey(const QString& section) const;
  TRegistry& Registry(bool machine);
  void FreeRegistries(bool flushUser);
  void SavePlacement(QWidget& window);
  void SaveActiveControl(QWidget& window);
  void SaveProps();
  void RestorePlacement(QWidget& window);
  bool RestorePosition(QWidget& window);
  void RestoreDefaultPosition(QWidget& window);
  void ApplyNormalRect(QWidget& window, const QRect& rect);
  void KeepFrameInWorkArea();
  void RestoreWindowState(QWidget& window);
  void RestoreProps();
  void RestoreActiveControl(QWidget& window);
  QRect DefaultReference(const QWidget& window) const;
  bool CloseWindowFirst(QWidget& window, QEvent* event);

  QString FManagerName;
  // Nothing is unsaved until the window has been restored, so that a window
  // destroyed without ever being shown keeps the stored placement.
  bool FSaved = true;
  bool FLoaded = false;
  bool FInClose = false;
  // The normal rectangle the last restore gave, until the frame is seen inside the work area.
  QRect FAppliedNormal;
  std::unique_ptr<TRegistry> FUserRegistry;
  std::unique_ptr<TRegistry> FMachineRegistry;
};

}  // namespace orvix
