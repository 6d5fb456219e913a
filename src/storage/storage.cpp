/*
 * Restores a window's state when it is shown and saves it on an accepted close, or on a hide or
 * destruction that finds it unsaved. The events arrive through a filter on the owner, which Loaded
 * installs, so Loaded has to be called once the window is built. Values travel through two
 * registries, one for the user and one for the machine, opened at the first read or write and
 * dropped when a save or restore ends. FSaved links the events, so that one closing does not save
 * twice.
 */
#include "storage/storage.h"

#include "storage/registry.h"
#include "storage/storage_manager.h"

#include <QCloseEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace orvix {

namespace {

const QString kActiveControl = QStringLiteral("ActiveControl");

// Allocated once and never destroyed, so a storage that goes during static destruction can still
// take itself off the list.
std::vector<TStorage*>& Storages() {
  static auto* storages = new std::vector<TStorage*>;
  return *storages;
}

// The whole text must be a decimal number: "12" gives 12, while "12px" and an empty text count as
// absent.
std::optional<int> ToInteger(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  bool ok = false;
  const int value = QString::fromStdString(*text).toInt(&ok);
  return ok ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

TStorage::TStorage(QObject* owner) : QObject(owner) { Storages().push_back(this); }

TStorage::~TStorage() {
  std::erase(Storages(), this);
  Active = false;
  if (QObject* owner = parent()) owner->removeEventFilter(this);
  FreeRegistries(false);
}

void TStorage::SetManagerName(const QString& name) {
  const auto& managers = StorageManagers();
  const bool known = std::any_of(managers.begin(), managers.end(),
                                 [&](const TStorageManager* m) { return m->ManagerName() == name; });
  FManagerName = known ? name : QString();
}

void TStorage::AddStoredProps(const QStringList& entries) {
  for (const QString& entry : entries) StoredProps.push_back({entry, nullptr});
}

void TStorage::Loaded() {
  // Without an owner FLoaded stays false; after a successful call a second one does nothing.
  if (FLoaded || !parent()) return;
  FLoaded = true;
  if (Window()) parent()->installEventFilter(this);
  BindStoredProps(*parent(), StoredProps, true);
}

QWidget* TStorage::Window() const {
  auto* widget = qobject_cast<QWidget*>(parent());
  return widget && widget->isWindow() ? widget : nullptr;
}

bool TStorage::eventFilter(QObject* watched, QEvent* event) {
  QWidget* window = Window();
  if (watched != window) return QObject::eventFilter(watched, event);
  // Spontaneous shows and hides are only the window being minimised and
  // brought back; the window manager's close button and its state changes
  // count like the program's own.
  if (event->spontaneous() && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
    return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Show:
      // The filter runs before the window's own show handler, which therefore already sees the
      // restored state.
      if (Active) RestoreState();
      break;
    case QEvent::Close:
      return CloseWindowFirst(*window, event);
    case QEvent::Hide:
      if (Active && !FSaved) SaveState();
      break;
    // A null FAppliedNormal means no restored rectangle waits for its check, so ordinary moves and
    // resizes cost nothing.
    case QEvent::WindowStateChange:
    case QEvent::Move:
    case QEvent::Resize:
      // The window manager applies a state's geometry after announcing the state.
      if (!FAppliedNormal.isNull()) QTimer::singleShot(0, this, &TStorage::KeepFrameInWorkArea);
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

// The window decides first whether it may close; only then is it saved.
bool TStorage::CloseWindowFirst(QWidget& window, QEvent* event) {
  // A handler that closes the window again arrives here a second time; false lets that inner event
  // take its normal way, and only the outer call saves.
  if (FInClose) return false;
  FInClose = true;
  // Clears the flag on every way out, also when the window's handler or SaveState throws.
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } reset{FInClose};
  // QWidget::event is protected, QObject::event is public; the virtual call still reaches the
  // window's own override. Calling event directly also passes by the event filters.
  static_cast<QObject&>(window).event(event);
  if (event->isAccepted() && Active) SaveState();
  // The window has had the event already, so Qt must not deliver it again.
  return true;
}

// The section name comes from the window's metaObject, which names the base class once the derived
// destructor has finished. A later call would save under another section.
void TStorage::WindowDestroying() {
  if (Active && !FSaved) SaveState();
}

void TStorage::SaveAll() {
  // OnSave handlers must not create or destroy a TStorage here, since that changes the list being
  // walked.
  for (TStorage* storage : Storages()) {
    QWidget* window = storage->Window();
    if (storage->Active && window && window->isVisible()) storage->SaveState();
  }
}

// Looks first for a manager of that name among the owner's children, then among all managers, and
// at last takes the oldest one. An empty name matches no manager, as managers refuse empty names,
// and so leads to the oldest.
TStorageManager* TStorage::FindManager() const {
  const auto& managers = StorageManagers();
  if (managers.empty()) return nullptr;
  if (parent())
    for (QObject* child : parent()->children())
      if (auto* m = qobject_cast<TStorageManager*>(child); m && m->ManagerName() == FManagerName) return m;
  for (TStorageManager* m : managers)
    if (m->ManagerName() == FManagerName) return m;
  return managers.front();
}

// The manager's key ends in a backslash, so "Software\A\B\" becomes "Software\A\B\Forms". The
// fixed key matches the company and product that Registry uses without a manager.
QString TStorage::GetStorageKey() const {
  if (const TStorageManager* manager = FindManager()) return manager->GetManagerKey(Plugin) + QStringLiteral("Forms");
  return QStringLiteral("Software\\Company\\Product\\Forms");
}

QString WindowClassName(const QObject* window) {
  if (!window) return {};
  const QString name = QString::fromLatin1(window->metaObject()->className());
  // For "orvix::TMainForm" the last colon is at 6 and the name starts at 7; without a colon
  // lastIndexOf gives -1 and the whole name stays.
  return name.mid(name.lastIndexOf(u':') + 1);
}

QString TStorage::GetSectionName() const {
  return Window() ? WindowClassName(Window()) : QStringLiteral("TUniversalForm");
}

QString TStorage::ValueKey(const QString& section) const { return GetStorageKey() + u'\\' + section; }

// Opens the registry at its first use. User and machine get separate objects, so that a failed
// machine write can be ignored without hiding a failure of the user's.
TRegistry& TStorage::Registry(bool machine) {
  std::unique_ptr<TRegistry>& registry = machine ? FMachineRegistry : FUserRegistry;
  if (!registry) {
    const TStorageManager* manager = FindManager();
    registry = manager ? manager->CreateRegistry()
                       : DefaultRegistry(QStringLiteral("Company"), QStringLiteral("Product"));
  }
  return *registry;
}

// The members are emptied before anything can throw, so the next access opens new registries even
// after a failed flush. Without flushUser the user's registry is merely dropped; a
// TSettingsRegistry then still writes pending values in its destructor, but failures go unheard.
void TStorage::FreeRegistries(bool flushUser) {
  const std::unique_ptr<TRegistry> user = std::move(FUserRegistry);
  const std::unique_ptr<TRegistry> machine = std::move(FMachineRegistry);
  if (machine) {
    try {
      machine->Flush();
    } catch (const ERegistryError&) {
      // The machine's settings are usually read-only; they are only a courtesy.
    }
  }
  // Comes last because it may throw, and the machine's values should have had their turn by then.
  if (user && flushUser) user->Flush();
}

QString TStorage::ReadStorageString(const QString& section, const QString& name, const QString& fallback) {
  const std::string key = ValueKey(section).toStdString();
  const std::string valueName = name.toStdString();
  QString value = fallback;
  if (const auto machine = Registry(true).ReadString(TRegistryScope::System, key, valueName))
    value = QString::fromStdString(*machine);
  // Read second so that it overrides the machine's value; an empty text that exists counts as a
  // value too.
  if (const auto user = Registry(false).ReadString(TRegistryScope::User, key, valueName))
    value = QString::fromStdString(*user);
  return value;
}

// Text that is no number falls through to the next source: with "x" for the user and "5" for the
// machine the result is 5.
int TStorage::ReadStorageInteger(const QString& section, const QString& name, int fallback) {
  const std::string key = ValueKey(section).toStdString();
  const std::string valueName = name.toStdString();
  const int machine = ToInteger(Registry(true).ReadString(TRegistryScope::System, key, valueName)).value_or(fallback);
  return ToInteger(Registry(false).ReadString(TRegistryScope::User, key, valueName)).value_or(machine);
}

void TStorage::WriteStorageString(const QString& section, const QString& name, const QString& value) {
  const std::string key = ValueKey(section).toStdString();
  const std::string valueName = name.toStdString();
  Registry(false).WriteString(TRegistryScope::User, key, valueName, value.toStdString());
  const TStorageManager* manager = FindManager();
  if (!manager || !manager->StoreToLocalMachine) return;
  // Catches failures of stores that write at once; a store that gathers its writes reports them in
  // FreeRegistries.
  try {
    Registry(true).WriteString(TRegistryScope::System, key, valueName, value.toStdString());
  } catch (const ERegistryError&) {
  }
}

void TStorage::WriteStorageInteger(const QString& section, const QString& name, int value) {
  WriteStorageString(section, name, QString::number(value));
}

// The filter is asked only when there is an OnSave handler, and it stops the save by clearing
// proceed.
void TStorage::DoSave() {
  if (!OnSave) return;
  bool proceed = true;
  if (OnSaveFilter) OnSaveFilter(*this, proceed);
  if (proceed) OnSave(*this);
}

void TStorage::DoRestore() {
  if (!OnRestore) return;
  bool proceed = true;
  if (OnRestoreFilter) OnRestoreFilter(*this, proceed);
  if (proceed) OnRestore(*this);
}

void TStorage::SaveState() {
  QWidget* window = Window();
  if (!window) return;
  try {
    SavePlacement(*window);
    SaveActiveControl(*window);
    SaveProps();
    // Runs while the registries are still open, so values an OnSave handler writes through this
    // storage join the same flush.
    DoSave();
    FSaved = true;
  } catch (...) {
    // Frees without flushing the user's registry, so that a write error cannot take the place of
    // the exception under way.
    FreeRegistries(false);
    throw;
  }
  // The values reach the user's file here; a failure reaches the window.
  FreeRegistries(true);
}

void TStorage::SaveActiveControl(QWidget& window) {
  if (!(Options & TStorageOption::soActiveControl)) return;
  const QWidget* focused = window.focusWidget();
  // Without a named focused control the name stored earlier stays.
  if (focused && !focused->objectName().isEmpty())
    WriteStorageString(GetSectionName(), kActiveControl, focused->objectName());
}

void TStorage::SaveProps() {
  TPropsStorage props;
  props.StoreSection = GetSectionName();
  props.WriteHandler = [this](const QString& section, const QString& name, const QString& text) {
    WriteStorageString(section, name, text);
  };
  try {
    props.StoreFormProps(*parent(), StoredProps);
  } catch (const std::exception&) {
    // Chosen properties are a convenience; the placement is already written.
  }
}

void TStorage::RestoreState() {
  QWidget* window = Window();
  if (!window) return;
  // Set before anything is read, so a window whose restore fails is still saved when it goes away.
  FSaved = false;
  try {
    if (Options & (TStorageOption::soState | TStorageOption::soPosition)) RestorePlacement(*window);
    // Properties come before the focus, because a restored one may show or enable the control that
    // is to receive it.
    RestoreProps();
    RestoreActiveControl(*window);
  } catch (...) {
    FreeRegistries(false);
    throw;
  }
  FreeRegistries(false);
}

void TStorage::RestoreProps() {
  TPropsStorage props;
  props.StoreSection = GetSectionName();
  props.ReadHandler = [this](const QString& section, const QString& name, const QString& fallback) {
    return ReadStorageString(section, name, fallback);
  };
  try {
    props.LoadFormProps(*parent(), StoredProps);
  } catch (const std::exception&) {
  }
  // Outside the try block: OnRestore runs even when loading the properties failed, and its own
  // exceptions reach RestoreState.
  DoRestore();
}

void TStorage::RestoreActiveControl(QWidget& window) {
  if (!(Options & TStorageOption::soActiveControl)) return;
  const QString name = ReadStorageString(GetSectionName(), kActiveControl, {});
  auto* control = qobject_cast<QWidget*>(FindComponent(window, name));
  if (control && control->isVisible() && control->isEnabled()) control->setFocus();
}

}  // namespace orvix
