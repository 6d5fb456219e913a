#include "storage/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include "storage/texts.h"

namespace orvix {

namespace {

// QSettings cannot hold an empty key name, so the default value gets a name no
// value of this program uses.
const QString kDefaultValueName = QStringLiteral("(Default)");

QString SettingsGroup(const std::string& key) {
  QStringList parts;
  for (const auto& part : SplitRegistryKey(key)) parts << QString::fromStdString(part);
  return parts.join(u'/');
}

QString SettingsKey(const std::string& key, const std::string& name) {
  const QString group = SettingsGroup(key);
  const QString value = name.empty() ? kDefaultValueName : QString::fromStdString(name);
  return group.isEmpty() ? value : group + u'/' + value;
}

std::string FromSettingsName(const QString& name) {
  return name == kDefaultValueName ? std::string() : name.toStdString();
}

// The settings of a viewer take a few kilobytes. A file far larger is damage
// (or an attack) that would be read whole and rewritten on every close: it
// is moved aside as FILE.too-large, kept for a look, and the program starts
// from its defaults.
constexpr qint64 kMaxUserFileBytes = qint64(1) << 20;

const std::string& SetAsideWhenOversized(const std::string& file) {
  const QString name = QString::fromStdString(file);
  if (QFileInfo(name).size() > kMaxUserFileBytes) {
    const QString aside = name + QStringLiteral(".too-large");
    QFile::remove(aside);
    QFile::rename(name, aside);
  }
  return file;
}

}  // namespace

TSettingsRegistry::TSettingsRegistry(const std::string& userFile, const std::string& systemFile,
                                     TRegistrySync sync)
    : FUser(std::make_unique<QSettings>(QString::fromStdString(SetAsideWhenOversized(userFile)), QSettings::IniFormat)),
      FSystem(std::make_unique<QSettings>(QString::fromStdString(systemFile), QSettings::IniFormat)),
      FSync(sync) {
  // Never fall back to writing the file in place: a failed replace is an error.
  FUser->setAtomicSyncRequired(true);
  FSystem->setAtomicSyncRequired(true);
}

TSettingsRegistry::~TSettingsRegistry() {
  // Unflushed changes of a deferred registry still reach the files; a failure
  // here has no one left to hear it.
  try {
    TSettingsRegistry::Flush();
  } catch (const ERegistryError&) {
  }
}

namespace {

// The first folder of the system-wide configuration search path.
QString SystemConfigFolder() {
  const QStringList dirs = qEnvironmentVariable("XDG_CONFIG_DIRS").split(u':', Qt::SkipEmptyParts);
  for (const QString& dir : dirs)
    if (QDir::isAbsolutePath(dir)) return dir;
  return QStringLiteral("/etc/xdg");
}

QString ProductFile(const QString& folder, const std::string& company, const std::string& product) {
  return QDir(folder).filePath(QString::fromStdString(company) + u'/' + QString::fromStdString(product) +
                               QStringLiteral(".conf"));
}

}  // namespace

std::string TSettingsRegistry::UserFileFor(const std::string& company, const std::string& product) {
  // Read from the environment at each call, so that a changed XDG_CONFIG_HOME counts.
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return ProductFile(folder, company, product).toStdString();
}

std::string TSettingsRegistry::SystemFileFor(const std::string& company, const std::string& product) {
  return ProductFile(SystemConfigFolder(), company, product).toStdString();
}

std::unique_ptr<TSettingsRegistry> TSettingsRegistry::ForProduct(const std::string& company,
                                                                 const std::string& product,
                                                                 TRegistrySync sync) {
  return std::make_unique<TSettingsRegistry>(UserFileFor(company, product), SystemFileFor(company, product),
                                             sync);
}

QSettings& TSettingsRegistry::Settings(TRegistryScope scope) const {
  return scope == TRegistryScope::User ? *FUser : *FSystem;
}

std::string TSettingsRegistry::FileName(TRegistryScope scope) const {
  return Settings(scope).fileName().toStdString();
}

void TSettingsRegistry::Changed(TRegistryScope scope) {
  if (FSync == TRegistrySync::EachWrite)
    Commit(scope);
  else
    FPending[static_cast<int>(scope)] = true;
}

void TSettingsRegistry::Flush() {
  // Both scopes are tried; the first failure is raised after.
  std::exception_ptr failure;
  for (const TRegistryScope scope : {TRegistryScope::User, TRegistryScope::System}) {
    if (!FPending[static_cast<int>(scope)]) continue;
    try {
      Commit(scope);
    } catch (const ERegistryError&) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
}

void TSettingsRegistry::Commit(TRegistryScope scope) {
  FPending[static_cast<int>(scope)] = false;
  QSettings& settings = Settings(scope);
  // QSettings writes under a lock file: it takes <file>.lock, reads the file
  // again when another process changed it, lays only this object's changed
  // keys over it and replaces the file through a temporary one. Two viewers
  // closing at once thus keep each other's values.
  settings.sync();
  // A damaged file read back reports a format error, yet the write replaced
  // it with a sound one; only a refused write is a failure.
  if (settings.status() == QSettings::AccessError)
    throw ERegistryError(storage_texts::kWriteFailed + settings.fileName().toStdString());
}

bool TSettingsRegistry::KeyExists(TRegistryScope scope, const std::string& key) const {
  QSettings& settings = Settings(scope);
  const QString group = SettingsGroup(key);
  if (group.isEmpty()) return true;
  settings.beginGroup(group);
  const bool exists = !settings.childKeys().isEmpty() || !settings.childGroups().isEmpty();
  settings.endGroup();
  return exists;
}

std::optional<std::string> TSettingsRegistry::ReadString(TRegistryScope scope, const std::string& key,
                                                         const std::string& name) const {
  const QVariant value = Settings(scope).value(SettingsKey(key, name));
  if (!value.isValid()) return std::nullopt;
  // A hand-written file leaves texts with commas unquoted, which the INI
  // format reads as a list: 100,50,900,650 is still the one text.
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(u',').toStdString();
  if (value.typeId() != QMetaType::QString) return std::nullopt;
  return value.toString().toStdString();
}

std::optional<TRegistryBytes> TSettingsRegistry::ReadBinary(TRegistryScope scope, const std::string& key,
                                                            const std::string& name) const {
  const QVariant value = Settings(scope).value(SettingsKey(key, name));
  if (!value.isValid() || value.typeId() != QMetaType::QByteArray) return std::nullopt;
  const QByteArray bytes = value.toByteArray();
  return TRegistryBytes(bytes.begin(), bytes.end());
}

void TSettingsRegistry::WriteString(TRegistryScope scope, const std::string& key, const std::string& name,
                                    const std::string& value) {
  Settings(scope).setValue(SettingsKey(key, name), QString::fromStdString(value));
  Changed(scope);
}

void TSettingsRegistry::WriteBinary(TRegistryScope scope, const std::string& key, const std::string& name,
                                    const TRegistryBytes& value) {
  const QByteArray bytes(reinterpret_cast<const char*>(value.data()), static_cast<qsizetype>(value.size()));
  Settings(scope).setValue(SettingsKey(key, name), bytes);
  Changed(scope);
}

bool TSettingsRegistry::DeleteValue(TRegistryScope scope, const std::string& key, const std::string& name) {
  QSettings& settings = Settings(scope);
  const QString path = SettingsKey(key, name);
  if (!settings.contains(path)) return false;
  settings.remove(path);
  Changed(scope);
  return true;
}

bool TSettingsRegistry::DeleteKey(TRegistryScope scope, const std::string& key) {
  const QString group = SettingsGroup(key);
  if (group.isEmpty() || !KeyExists(scope, key)) return false;
  Settings(scope).remove(group);
  Changed(scope);
  return true;
}

std::vector<std::string> TSettingsRegistry::ValueNames(TRegistryScope scope, const std::string& key) const {
  QSettings& settings = Settings(scope);
  settings.beginGroup(SettingsGroup(key));
  std::vector<std::string> names;
  for (const QString& name : settings.childKeys()) names.push_back(FromSettingsName(name));
  settings.endGroup();
  return names;
}

std::vector<std::string> TSettingsRegistry::SubKeyNames(TRegistryScope scope, const std::string& key) const {
  QSettings& settings = Settings(scope);
  settings.beginGroup(SettingsGroup(key));
  std::vector<std::string> names;
  for (const QString& name : settings.childGroups()) names.push_back(name.toStdString());
  settings.endGroup();
  return names;
}

}  // namespace orvix
