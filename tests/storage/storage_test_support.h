#pragma once
// Shared by the storage component tests: one Qt application for the run, and
// settings folders of their own for every test.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <string>

namespace orvix::test {

// Points XDG_CONFIG_HOME and XDG_CONFIG_DIRS at empty folders of a temporary
// directory while alive; restores the environment after.
class TTemporaryConfig {
public:
  TTemporaryConfig();
  ~TTemporaryConfig();
  TTemporaryConfig(const TTemporaryConfig&) = delete;
  TTemporaryConfig& operator=(const TTemporaryConfig&) = delete;

  // The user's and the machine's settings file of a product.
  std::string UserFile(const char* Company, const char* Product) const;
  std::string MachineFile(const char* Company, const char* Product) const;
  QString Path() const { return FDir.path(); }

private:
  QTemporaryDir FDir;
  QByteArray FHome;
  QByteArray FDirs;
};

}  // namespace orvix::test

#include <ostream>

// Readable QStrings in the messages of failed expectations.
inline void PrintTo(const QString& Text, std::ostream* Out) { *Out << '"' << Text.toStdString() << '"'; }
