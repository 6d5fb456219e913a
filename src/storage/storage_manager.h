#pragma once
// TStorageManager names the settings branch of a product:
// Software\<Company>\<Product>\[<Version>\][Plug-ins\<Plugin>\][<Section>\].
// Storages find their manager by ManagerName.

#include "base/errors.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace orvix {

class TRegistry;

// A refused property of a storage manager; the message names the value.
class EStorageManagerError : public EOrvixError {
public:
  using EOrvixError::EOrvixError;
};

class TStorageManager : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString Company READ Company WRITE SetCompany)
  Q_PROPERTY(QString Product READ Product WRITE SetProduct)
  Q_PROPERTY(QString Version READ Version WRITE SetVersion)
  Q_PROPERTY(QString ManagerName READ ManagerName WRITE SetManagerName)
  Q_PROPERTY(QString Plugin READ Plugin WRITE SetPlugin)
  Q_PROPERTY(QString Section READ Section WRITE SetSection)
  Q_PROPERTY(bool StoreToLocalMachine MEMBER StoreToLocalMachine)
public:
  // Named "StorageManager1", or the first free number among Owner's managers.
  explicit TStorageManager(QObject* owner = nullptr);
  ~TStorageManager() override;

  QString Company() const { return FCompany; }
  QString Product() const { return FProduct; }
  QString Version() const { return FVersion; }
  QString ManagerName() const { return FManagerName; }
  QString Plugin() const { return FPlugin; }
  QString Section() const { return FSection; }
  // The setters throw EStorageManagerError for a refused value and keep the old one.
  void SetCompany(const QString& value);
  void SetProduct(const QString& value);
  void SetVersion(const QString& value);
  void SetManagerName(const QString& value);
  void SetPlugin(const QString& value);
  void SetSection(const QString& value);

  // Writes go also to the machine's settings.
  bool StoreToLocalMachine = false;

  // The key of the branch, ending in "\".
  QString GetManagerKey(bool includePlugin) const;

  // Opens the settings store; by default the product's files under the XDG
  // folders, each opening reading the files afresh.
  std::function<std::unique_ptr<TRegistry>()> RegistryFactory;
  std::unique_ptr<TRegistry> CreateRegistry() const;

private:
  bool NameUsedByOwnersManager(const QString& name) const;

  QString FCompany = QStringLiteral("Company");
  QString FProduct = QStringLiteral("Product");
  QString FVersion;
  QString FManagerName;
  QString FPlugin;
  QString FSection;
};

// Every manager of the process, in the order of creation.
std::vector<TStorageManager*>& StorageManagers();

// The settings store of a product whose branch no manager names.
std::unique_ptr<TRegistry> DefaultRegistry(const QString& company, const QString& product);

}  // namespace orvix
