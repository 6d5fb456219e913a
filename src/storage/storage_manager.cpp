/*
 * Keeps the named managers that decide where settings go: the company and product, with optional
 * version, plug-in and section, form the key path, and CreateRegistry opens the store behind it.
 * Each setter checks its value before assigning it, so a refused value leaves the old one in
 * place. Managers enter a shared list on construction and leave it on destruction, and storages
 * look them up there.
 */
#include "storage/storage_manager.h"

#include "storage/registry.h"
#include "storage/texts.h"

#include <algorithm>

namespace orvix {

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// Lines of a refusal joined by CR, with %s replaced by the refused value.
[[noreturn]] void Refuse(const QString& value, std::initializer_list<const char*> lines) {
  QStringList texts;
  for (const char* line : lines) texts << Utf8(line).replace(QStringLiteral("%s"), value);
  throw EStorageManagerError(texts.join(u'\r').toStdString());
}

// A backslash separates key levels, so a name such as "A\B" would become two levels.
bool HasBackslash(const QString& value) { return value.contains(u'\\'); }

}  // namespace

std::vector<TStorageManager*>& StorageManagers() {
  // Never destroyed: managers may outlive static destruction order.
  static auto* managers = new std::vector<TStorageManager*>;
  return *managers;
}

// Writes gather until Flush, so a save of many values replaces the file once.
std::unique_ptr<TRegistry> DefaultRegistry(const QString& company, const QString& product) {
  return TSettingsRegistry::ForProduct(company.toStdString(), product.toStdString(), TRegistrySync::OnFlush);
}

TStorageManager::TStorageManager(QObject* owner) : QObject(owner) {
  // Takes the lowest free number among managers of the same owner: beside StorageManager1 and
  // StorageManager3 the new one becomes StorageManager2.
  int number = 1;
  while (NameUsedByOwnersManager(QStringLiteral("StorageManager%1").arg(number))) ++number;
  FManagerName = QStringLiteral("StorageManager%1").arg(number);
  StorageManagers().push_back(this);
}

TStorageManager::~TStorageManager() { std::erase(StorageManagers(), this); }

// Names need to differ only under one owner; managers without an owner count as sharing one.
bool TStorageManager::NameUsedByOwnersManager(const QString& name) const {
  for (const TStorageManager* other : StorageManagers())
    if (other != this && other->parent() == parent() && other->FManagerName == name) return true;
  return false;
}

void TStorageManager::SetManagerName(const QString& value) {
  if (value == FManagerName) return;
  if (value.isEmpty()) Refuse(value, {storage_texts::kManagerNameEmpty});
  if (NameUsedByOwnersManager(value)) Refuse(value, {storage_texts::kManagerNameUsed});
  // Storages keep the name as text, so one that refers to the old name does not follow the change.
  FManagerName = value;
}

void TStorageManager::SetCompany(const QString& value) {
  if (value.isEmpty() || HasBackslash(value))
    Refuse(value, {storage_texts::kCompanyInvalid, storage_texts::kNameWithoutBackslash});
  FCompany = value;
}

void TStorageManager::SetProduct(const QString& value) {
  if (value.isEmpty() || HasBackslash(value))
    Refuse(value, {storage_texts::kProductInvalid, storage_texts::kNameWithoutBackslash});
  FProduct = value;
}

void TStorageManager::SetVersion(const QString& value) {
  if (HasBackslash(value)) Refuse(value, {storage_texts::kVersionInvalid, storage_texts::kVersionWithoutBackslash});
  FVersion = value;
}

void TStorageManager::SetPlugin(const QString& value) {
  if (HasBackslash(value)) Refuse(value, {storage_texts::kPluginInvalid, storage_texts::kPluginWithoutBackslash});
  FPlugin = value;
}

void TStorageManager::SetSection(const QString& value) {
  // Inner single backslashes are allowed, so "A\B" gives two levels; the refused forms would leave
  // an empty level in the path.
  if (value.startsWith(u'\\') || value.endsWith(u'\\') || value.contains(QStringLiteral("\\\\")))
    Refuse(value, {storage_texts::kSectionInvalid, storage_texts::kSectionEdges, storage_texts::kSectionDoubled});
  FSection = value;
}

// With company C, product P, version 2, plug-in X and section S the full key is
// "Software\C\P\2\Plug-ins\X\S\". Empty optional parts drop out together with their backslash, and
// the closing backslash lets callers append a name directly.
QString TStorageManager::GetManagerKey(bool includePlugin) const {
  QString key = QStringLiteral("Software\\") + FCompany + u'\\' + FProduct + u'\\';
  if (!FVersion.isEmpty()) key += FVersion + u'\\';
  if (includePlugin) {
    if (!FPlugin.isEmpty()) key += QStringLiteral("Plug-ins\\") + FPlugin + u'\\';
    if (!FSection.isEmpty()) key += FSection + u'\\';
  }
  return key;
}

std::unique_ptr<TRegistry> TStorageManager::CreateRegistry() const {
  // A set factory replaces the settings files altogether and must return a registry, since the
  // storage dereferences the result.
  return RegistryFactory ? RegistryFactory() : DefaultRegistry(FCompany, FProduct);
}

}  // namespace orvix
