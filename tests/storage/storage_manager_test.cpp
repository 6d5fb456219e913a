/*
 * Drives the storage managers, whose company, product, version, plug-in and section make up the
 * registry key under which storages keep their values. The cases take the rules for names and key
 * parts first, then the keys built from them, and last how a storage finds its manager by name.
 * Managers are looked up in a list that spans all owners, so the tests count on earlier ones
 * having left no manager behind.
 */
#include "storage/storage_manager.h"

#include "storage/storage.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace orvix {
namespace {

// Turns a call into text for comparison: the message of a refusal, or "(accepted)". An exception
// of another type passes through and fails the test.
std::string Message(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const EStorageManagerError& e) {
    return e.what();
  }
  return "(accepted)";
}

TEST(StorageManager, NamesAreNumberedPerOwnerAndDuplicatesRefused) {
  QObject owner;
  auto* first = new TStorageManager(&owner);
  auto* second = new TStorageManager(&owner);
  EXPECT_EQ(first->ManagerName(), "StorageManager1");
  EXPECT_EQ(second->ManagerName(), "StorageManager2");
  EXPECT_EQ(Message([&] { second->SetManagerName("StorageManager1"); }),
            "Имя менеджера хранилищ \"StorageManager1\" уже используется");
  EXPECT_EQ(second->ManagerName(), "StorageManager2");
  // A manager's own name is no duplicate: the check must leave out the manager being renamed.
  EXPECT_EQ(Message([&] { second->SetManagerName("StorageManager2"); }), "(accepted)");
  EXPECT_EQ(Message([&] { second->SetManagerName(""); }), "Менеджер хранилищ не может иметь пустое имя");

  // Another owner's managers do not take names away.
  QObject other;
  TStorageManager elsewhere(&other);
  EXPECT_EQ(elsewhere.ManagerName(), "StorageManager1");
  // The list holds the managers of both owners, two plus one, and a destroyed manager leaves it.
  EXPECT_EQ(StorageManagers().size(), 3u);
  delete first;
  EXPECT_EQ(StorageManagers().size(), 2u);
}

TEST(StorageManager, RefusedValuesKeepTheOldOneAndNameTheRefusal) {
  TStorageManager manager;
  // A null Message asks only for some refusal, whatever its words.
  const struct {
    const char* Property;
    const char* Value;
    const char* Message;
  } cases[] = {
      {"Company", "", "Недопустимый название компании \"\"\r(название не должно включать символ \"\\\")"},
      {"Company", "Orvix\\Soft",
       "Недопустимый название компании \"Orvix\\Soft\"\r(название не должно включать символ \"\\\")"},
      {"Product", "", "Недопустимый название продукта \"\"\r(название не должно включать символ \"\\\")"},
      {"Version", "5\\0", "Недопустимая версия продукта \"5\\0\"\r(версия не должна включать символ \"\\\")"},
      {"Plugin", "a\\b",
       "Недопустимое имя встраиваемого модуля \"a\\b\"\r(имя не должно включать символ \"\\\")"},
      {"Section", "\\Forms",
       "Недопустимая секция в реестре \"\\Forms\"\r(секция не должно включать символ \"\\\" вначале и\r"
       "в конце строки, а также двойных символов \"\\\\\")"},
      {"Section", "Forms\\", nullptr},
      {"Section", "A\\\\B", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Property) + " = " + c.Value);
    const QVariant before = manager.property(c.Property);
    const QString value = QString::fromUtf8(c.Value);
    std::string message;
    try {
      const QString name = QString::fromLatin1(c.Property);
      // The property name picks the setter. A row for a property without a branch here makes no
      // call, and its empty message fails the row.
      if (name == "Company") manager.SetCompany(value);
      if (name == "Product") manager.SetProduct(value);
      if (name == "Version") manager.SetVersion(value);
      if (name == "Plugin") manager.SetPlugin(value);
      if (name == "Section") manager.SetSection(value);
    } catch (const EStorageManagerError& e) {
      message = e.what();
    }
    if (c.Message)
      EXPECT_EQ(message, c.Message);
    else
      EXPECT_FALSE(message.empty());
    EXPECT_EQ(manager.property(c.Property), before);
  }
  EXPECT_EQ(Message([&] { manager.SetSection("Forms\\Extra"); }), "(accepted)");
}

TEST(StorageManager, KeysOfManagersAndStorages) {
  TStorageManager manager;
  // Without a version its part of the key is left out, not written empty.
  EXPECT_EQ(manager.GetManagerKey(true), "Software\\Company\\Product\\");
  manager.SetCompany("OrvixSoft");
  manager.SetProduct("OrvixViewer");
  manager.SetVersion("5.0");
  EXPECT_EQ(manager.GetManagerKey(true), "Software\\OrvixSoft\\OrvixViewer\\5.0\\");
  manager.SetPlugin("Print");
  manager.SetSection("Pages\\Margins");
  EXPECT_EQ(manager.GetManagerKey(true), "Software\\OrvixSoft\\OrvixViewer\\5.0\\Plug-ins\\Print\\Pages\\Margins\\");
  // With false both the plug-in and the section are left out; a storage whose Plugin is false
  // builds on this shorter key below.
  EXPECT_EQ(manager.GetManagerKey(false), "Software\\OrvixSoft\\OrvixViewer\\5.0\\");

  QWidget window;
  TStorage storage(&window);
  storage.SetManagerName(manager.ManagerName());
  EXPECT_EQ(storage.GetStorageKey(), "Software\\OrvixSoft\\OrvixViewer\\5.0\\Plug-ins\\Print\\Pages\\Margins\\Forms");
  storage.Plugin = false;
  EXPECT_EQ(storage.GetStorageKey(), "Software\\OrvixSoft\\OrvixViewer\\5.0\\Forms");
  EXPECT_EQ(storage.GetSectionName(), "QWidget");
  QObject notAWindow;
  // An owner that is no widget gives a fixed name instead of its class.
  EXPECT_EQ(TStorage(&notAWindow).GetSectionName(), "TUniversalForm");
  // The namespace is not part of the name; the toolbar layouts use the same one.
  EXPECT_EQ(WindowClassName(&storage), "TStorage");
  EXPECT_EQ(WindowClassName(nullptr), "");
}

TEST(StorageManager, StoragesFindTheirManager) {
  QWidget window;
  TStorage storage(&window);
  // No manager exists yet, so the key below is made from the default company and product.
  EXPECT_EQ(storage.FindManager(), nullptr);
  EXPECT_EQ(storage.GetStorageKey(), "Software\\Company\\Product\\Forms");

  TStorageManager global;
  global.SetManagerName("Shared");
  auto* own = new TStorageManager(&window);
  own->SetManagerName("Shared");
  storage.SetManagerName("Unknown");
  // A name that no manager has is not kept.
  EXPECT_EQ(storage.ManagerName(), "");
  // No manager of that name: the first of all.
  EXPECT_EQ(storage.FindManager(), &global);
  storage.SetManagerName("Shared");
  EXPECT_EQ(storage.ManagerName(), "Shared");
  // The window's own manager before another of the same name.
  EXPECT_EQ(storage.FindManager(), own);
  delete own;
  // The storage must not hold on to the deleted manager; the lookup moves on to the one that is
  // left.
  EXPECT_EQ(storage.FindManager(), &global);
}

}  // namespace
}  // namespace orvix
