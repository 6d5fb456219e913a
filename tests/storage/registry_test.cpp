/*
 * Checks the registry interface against two implementations, one that keeps its values in memory
 * and one that keeps them in a file per scope. The shared cases are parameterised: each run asks a
 * maker for a fresh registry, with a temporary directory of its own, and uses it through the
 * interface alone. The plain tests after them deal with one implementation each, such as when a
 * write reaches the file and how a failed write is reported.
 */
#include "storage/registry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace orvix {
namespace {

constexpr auto kUser = TRegistryScope::User;
constexpr auto kSystem = TRegistryScope::System;
const std::string kFormKey = "Software\\OrvixSoft\\OrvixViewer\\5.0\\Forms\\TOrvixViewerForm";

// Both implementations must behave alike; each case runs against each.
struct TRegistryMaker {
  const char* Name;
  std::function<std::unique_ptr<TRegistry>(const QTemporaryDir&)> Make;
};

class RegistryContract : public ::testing::TestWithParam<TRegistryMaker> {
protected:
  void SetUp() override {
    // A fatal failure here keeps googletest from running the test body, so no case meets a null
    // Registry.
    ASSERT_TRUE(Dir.isValid());
    Registry = GetParam().Make(Dir);
  }
  QTemporaryDir Dir;
  // Declared after Dir and so destroyed before it: the registry is gone before the directory with
  // its files is removed.
  std::unique_ptr<TRegistry> Registry;
};

TEST_P(RegistryContract, ValuesRoundTripByKindAndScope) {
  // Zeros at both ends and bytes above 0x7F would show a path that treats the data as a C string
  // or as text.
  const TRegistryBytes bytes{0, 1, 0xFF, 0x80, 0};
  Registry->WriteString(kUser, kFormKey, "ListView_Width", "185");
  Registry->WriteString(kUser, kFormKey, "", "default value");
  Registry->WriteString(kUser, kFormKey, "Title", "Карта района");
  Registry->WriteBinary(kUser, kFormKey, "Toolbar_Configuration", bytes);
  Registry->WriteInteger(kUser, kFormKey, "ShowCmd", -3);

  EXPECT_EQ(Registry->ReadString(kUser, kFormKey, "ListView_Width"), "185");
  EXPECT_EQ(Registry->ReadInteger(kUser, kFormKey, "ListView_Width"), 185);
  EXPECT_EQ(Registry->ReadString(kUser, kFormKey, ""), "default value");
  EXPECT_EQ(Registry->ReadString(kUser, kFormKey, "Title"), "Карта района");
  EXPECT_EQ(Registry->ReadBinary(kUser, kFormKey, "Toolbar_Configuration"), bytes);
  EXPECT_EQ(Registry->ReadInteger(kUser, kFormKey, "ShowCmd"), -3);
  // A path written with other separators names the same key.
  EXPECT_EQ(Registry->ReadString(kUser, "/Software/OrvixSoft\\\\OrvixViewer/5.0/Forms/TOrvixViewerForm/",
                                 "ListView_Width"),
            "185");
  // Kinds do not mix, and the scopes are separate stores.
  EXPECT_FALSE(Registry->ReadString(kUser, kFormKey, "Toolbar_Configuration"));
  EXPECT_FALSE(Registry->ReadBinary(kUser, kFormKey, "ListView_Width"));
  EXPECT_FALSE(Registry->ReadString(kSystem, kFormKey, "ListView_Width"));
  EXPECT_FALSE(Registry->ReadString(kUser, kFormKey, "Missing"));
}

// A text counts as a number only when the whole of it is decimal and fits 32 bits. 2147483647 is
// accepted; 2147483648 is one too many and gives an empty optional, as do a trailing unit, a
// leading blank, a hex prefix and an empty text.
TEST_P(RegistryContract, IntegersAcceptOnlyDecimalText) {
  const struct {
    const char* Text;
    std::optional<std::int32_t> Value;
  } cases[] = {{"0", 0},          {"-2147483648", INT32_MIN}, {"2147483647", INT32_MAX},
               {"2147483648", {}}, {"12px", {}},              {"", {}},
               {" 5", {}},         {"0x10", {}}};
  for (const auto& c : cases) {
    Registry->WriteString(kUser, "Numbers", "N", c.Text);
    EXPECT_EQ(Registry->ReadInteger(kUser, "Numbers", "N"), c.Value) << c.Text;
  }
}

TEST_P(RegistryContract, KeysExistListAndDelete) {
  Registry->WriteString(kUser, "A\\B\\C", "x", "1");
  Registry->WriteString(kUser, "A\\B", "y", "2");
  Registry->WriteString(kUser, "A\\D", "z", "3");
  // A has no values of its own; it exists through the keys below it.
  EXPECT_TRUE(Registry->KeyExists(kUser, "A"));
  EXPECT_TRUE(Registry->KeyExists(kUser, "A\\B\\C"));
  EXPECT_FALSE(Registry->KeyExists(kUser, "A\\E"));
  EXPECT_FALSE(Registry->KeyExists(kSystem, "A"));

  auto subkeys = Registry->SubKeyNames(kUser, "A");
  // The order of the names is not promised, so they are sorted first. B is listed once although
  // both A\B and A\B\C were written.
  std::sort(subkeys.begin(), subkeys.end());
  EXPECT_EQ(subkeys, (std::vector<std::string>{"B", "D"}));
  EXPECT_EQ(Registry->ValueNames(kUser, "A\\B"), std::vector<std::string>{"y"});

  EXPECT_TRUE(Registry->DeleteValue(kUser, "A\\B", "y"));
  EXPECT_FALSE(Registry->DeleteValue(kUser, "A\\B", "y"));
  // A\B has just lost its only value but still exists through C, and deleting it takes C along.
  // The second delete finds nothing and returns false.
  EXPECT_TRUE(Registry->DeleteKey(kUser, "A\\B"));
  EXPECT_FALSE(Registry->KeyExists(kUser, "A\\B\\C"));
  EXPECT_FALSE(Registry->DeleteKey(kUser, "A\\B"));
  EXPECT_EQ(Registry->ReadString(kUser, "A\\D", "z"), "3");
  // A key whose name merely starts like the deleted one stays.
  Registry->WriteString(kUser, "A\\DD", "w", "4");
  EXPECT_TRUE(Registry->DeleteKey(kUser, "A\\D"));
  EXPECT_EQ(Registry->ReadString(kUser, "A\\DD", "w"), "4");
}

std::string FilePath(const QTemporaryDir& dir, const char* name) {
  return dir.filePath(QString::fromLatin1(name)).toStdString();
}

// The last argument makes the maker's Name the end of the test name, as in
// KeysExistListAndDelete/Memory. Googletest wants these names to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Implementations, RegistryContract,
    ::testing::Values(
        TRegistryMaker{"Memory", [](const QTemporaryDir&) { return std::make_unique<TMemoryRegistry>(); }},
        TRegistryMaker{"Settings",
                       [](const QTemporaryDir& dir) {
                         return std::make_unique<TSettingsRegistry>(FilePath(dir, "user.conf"),
                                                                    FilePath(dir, "system.conf"));
                       }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(MemoryRegistry, CreatedEmptyKeyExists) {
  TMemoryRegistry registry;
  // Creating the inner key also creates .htm above it, and neither needs a value to exist.
  registry.CreateKey(TRegistryScope::System, ".htm\\shell");
  EXPECT_TRUE(registry.KeyExists(TRegistryScope::System, ".htm"));
  EXPECT_TRUE(registry.KeyExists(TRegistryScope::System, ".htm\\shell"));
  EXPECT_TRUE(registry.ValueNames(TRegistryScope::System, ".htm\\shell").empty());
}

TEST(SettingsRegistry, WritesReachTheFileAtOnceWithoutLeftovers) {
  QTemporaryDir dir;
  const std::string user = FilePath(dir, "user.conf");
  TSettingsRegistry writer(user, FilePath(dir, "system.conf"));
  writer.WriteString(kUser, kFormKey, "ListView_Width", "200");
  writer.WriteBinary(kUser, kFormKey, "Toolbar_Configuration", {1, 2, 3});

  // A second reader sees the values while the writer still lives.
  TSettingsRegistry reader(user, FilePath(dir, "system.conf"));
  EXPECT_EQ(reader.ReadInteger(kUser, kFormKey, "ListView_Width"), 200);
  EXPECT_EQ(reader.ReadBinary(kUser, kFormKey, "Toolbar_Configuration"), (TRegistryBytes{1, 2, 3}));
  // Neither opening a registry nor reading through it may create the system file, and the listing
  // below must show no temporary or lock file beside user.conf.
  EXPECT_FALSE(QFile::exists(QString::fromStdString(FilePath(dir, "system.conf"))));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"user.conf"});
}

TEST(SettingsRegistry, FailedWriteThrows) {
  QTemporaryDir dir;
  // The settings file would live below a plain file, which no write can create.
  QFile blocker(dir.filePath("blocker"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  TSettingsRegistry registry(FilePath(dir, "blocker/user.conf"), FilePath(dir, "system.conf"));
  EXPECT_THROW(registry.WriteString(kUser, kFormKey, "ListView_Width", "1"), ERegistryError);
}

TEST(SettingsRegistry, ProductFilesAreSeparatePerScope) {
  // The environment is not redirected here, so these are the real product files. The test compares
  // their names and must not write.
  const auto registry = TSettingsRegistry::ForProduct("OrvixSoft", "OrvixViewer");
  EXPECT_NE(registry->FileName(kUser), registry->FileName(kSystem));
  EXPECT_NE(registry->FileName(kUser).find("OrvixSoft"), std::string::npos);
}

}  // namespace
}  // namespace orvix
