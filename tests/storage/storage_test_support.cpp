/*
 * Redirects the two XDG settings variables into a temporary directory for an object's lifetime,
 * and asks TSettingsRegistry for file paths instead of assembling them here.
 */
#include "tests/storage/storage_test_support.h"

#include "storage/registry.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace orvix::test {

namespace {

void Restore(const char* Name, const QByteArray& Value) {
  // A null array means the variable was unset, which differs from set but empty, so it is removed
  // again rather than given an empty value.
  if (Value.isNull())
    qunsetenv(Name);
  else
    qputenv(Name, Value);
}

}  // namespace

TTemporaryConfig::TTemporaryConfig() : FHome(qgetenv("XDG_CONFIG_HOME")), FDirs(qgetenv("XDG_CONFIG_DIRS")) {
  EXPECT_TRUE(FDir.isValid());
  qputenv("XDG_CONFIG_HOME", FDir.filePath("home").toUtf8());
  qputenv("XDG_CONFIG_DIRS", FDir.filePath("machine").toUtf8());
}

TTemporaryConfig::~TTemporaryConfig() {
  Restore("XDG_CONFIG_HOME", FHome);
  Restore("XDG_CONFIG_DIRS", FDirs);
}

std::string TTemporaryConfig::UserFile(const char* Company, const char* Product) const {
  return TSettingsRegistry::UserFileFor(Company, Product);
}

std::string TTemporaryConfig::MachineFile(const char* Company, const char* Product) const {
  return TSettingsRegistry::SystemFileFor(Company, Product);
}

}  // namespace orvix::test
