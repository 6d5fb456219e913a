/*
 * Keeps the process-wide list of storage managers and turns each manager's checked names into a
 * settings key and a store. The constructor enters a manager under a free name and the destructor
 * takes it out, so the list holds living managers. The setters refuse misplaced backslashes before
 * assigning, which lets GetManagerKey join the parts unchecked. TStorage finds its manager through
 * the list, then asks it for the key and the registry.
 */
#include "storage/storage_manager.h"

#include "storage/registry.h"
#include "storage/texts.h"

#include <algorithm>

namespace orvix {

namespace {

QString Utf8(const char* Text) { return QString::fromUtf8(Text); }

// Lines of a refusal joined by CR, with %s replaced by the refused value.
[[noreturn]] void Refuse(const QString& Value, std::initializer_list<const char*> Lines) {
  QStringList texts;
  for (const char* line : Lines) texts << Utf8(line).replace(QStringLiteral("%s"), Value);
  throw EStorageManagerError(texts.join(u'\r').toStdString());
}

bool HasBackslash(const QString& Value) { return Value.contains(u'\\'); }

}  // namespace

std::vector<TStorageManager*>& StorageManagers() {
  // Never destroyed: managers may outlive static destruction order.
  static auto* managers = new std::vector<TStorageManager*>;
  return *managers;
}

std::unique_ptr<TRegistry> DefaultRegistry(const QString& Company, const QString& Product) {
  return TSettingsRegistry::ForProduct(Company.toStdString(), Product.toStdString(), TRegistrySync::OnFlush);
}

// Takes the lowest free number: beside managers 1 and 3 of the same owner the new one becomes
// "StorageManager2".
TStorageManager::TStorageManager(QObject* Owner) : QObject(Owner) {
  int number = 1;
  while (NameUsedByOwnersManager(QStringLiteral("StorageManager%1").arg(number))) ++number;
  FManagerName = QStringLiteral("StorageManager%1").arg(number);
  StorageManagers().push_back(this);
}

TStorageManager::~TStorageManager() { std::erase(StorageManagers(), this); }

bool TStorageManager::NameUsedByOwnersManager(const QString& Name) const {
  // Managers without a parent form one group, since their null parents compare equal.
  for (const TStorageManager* other : StorageManagers())
    if (other != this && other->parent() == parent() && other->FManagerName == Name) return true;
  return false;
}

void TStorageManager::SetManagerName(const QString& Value) {
  if (Value == FManagerName) return;
  if (Value.isEmpty()) Refuse(Value, {storage_texts::ManagerNameEmpty});
  if (NameUsedByOwnersManager(Value)) Refuse(Value, {storage_texts::ManagerNameUsed});
  FManagerName = Value;
}

void TStorageManager::SetCompany(const QString& Value) {
  if (Value.isEmpty() || HasBackslash(Value))
    Refuse(Value, {storage_texts::CompanyInvalid, storage_texts::NameWithoutBackslash});
  FCompany = Value;
}

void TStorageManager::SetProduct(const QString& Value) {
  if (Value.isEmpty() || HasBackslash(Value))
    Refuse(Value, {storage_texts::ProductInvalid, storage_texts::NameWithoutBackslash});
  FProduct = Value;
}

void TStorageManager::SetVersion(const QString& Value) {
  if (HasBackslash(Value)) Refuse(Value, {storage_texts::VersionInvalid, storage_texts::VersionWithoutBackslash});
  FVersion = Value;
}

void TStorageManager::SetPlugin(const QString& Value) {
  if (HasBackslash(Value)) Refuse(Value, {storage_texts::PluginInvalid, storage_texts::PluginWithoutBackslash});
  FPlugin = Value;
}

void TStorageManager::SetSection(const QString& Value) {
  // Single inner backslashes are allowed and add key levels: "A\B" passes, while "\A", "A\" and
  // "A\\B" are refused because they would give an empty level.
  if (Value.startsWith(u'\\') || Value.endsWith(u'\\') || Value.contains(QStringLiteral("\\\\")))
    Refuse(Value, {storage_texts::SectionInvalid, storage_texts::SectionEdges, storage_texts::SectionDoubled});
  FSection = Value;
}

QString TStorageManager::GetManagerKey(bool IncludePlugin) const {
  // With the default names, version 2, plug-in P and section S give
  // Software\Company\Product\2\Plug-ins\P\S\; without IncludePlugin the key ends after 2\.
  QString key = QStringLiteral("Software\\") + FCompany + u'\\' + FProduct + u'\\';
  if (!FVersion.isEmpty()) key += FVersion + u'\\';
  if (IncludePlugin) {
    if (!FPlugin.isEmpty()) key += QStringLiteral("Plug-ins\\") + FPlugin + u'\\';
    if (!FSection.isEmpty()) key += FSection + u'\\';
  }
  return key;
}

// TStorage calls this separately for the user's store and the machine's and dereferences the
// result, so a factory must not return null.
std::unique_ptr<TRegistry> TStorageManager::CreateRegistry() const {
  return RegistryFactory ? RegistryFactory() : DefaultRegistry(FCompany, FProduct);
}

}  // namespace orvix
