/*
 * Follows an address from TGotoWeb through the desktop's association files to a program that is
 * really started. TScopedDesktop points the XDG variables at a temporary directory, so it has to
 * exist before the browser is looked up. The program found there is a shell script that writes its
 * arguments to a file, which the test waits for and compares. With an empty directory, the lookup
 * and the launch both have to report failure.
 */
#include "viewer/desktop_browser.h"
#include "viewer/goto_web.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <optional>
#include <string>

namespace orvix {
namespace {

// Points the XDG variables at a private directory for one test.
class TScopedDesktop {
public:
  TScopedDesktop() {
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"}) {
      const char* value = std::getenv(name);
      // Keeps an unset variable apart from an empty one, so that the destructor can unset it again
      // instead of leaving it empty.
      FSaved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
    }
    const std::string root = Dir.path().toStdString();
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (root + "/etc").c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    setenv("XDG_DATA_DIRS", (root + "/share").c_str(), 1);
  }
  // The body runs before Dir is destroyed, so the variables are restored before the directory they
  // pointed to is removed.
  ~TScopedDesktop() {
    for (const auto& [name, value] : FSaved) {
      if (value)
        setenv(name, value->c_str(), 1);
      else
        unsetenv(name);
    }
  }
  void Write(const QString& relative, const QByteArray& text) {
    const QString path = Dir.filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  QTemporaryDir Dir;

private:
  std::vector<std::pair<const char*, std::optional<std::string>>> FSaved;
};

TEST(BrowserLaunch, StartsTheDesktopsBrowserWithTheAddressAsOneArgument) {
  TScopedDesktop desktop;
  const QString record = desktop.Dir.filePath("record.sh");
  const QString out = desktop.Dir.filePath("arguments.txt");
  // The script writes one argument per line to a temporary name and then renames it. The waiting
  // loop can therefore take the file's existence as proof that it is complete.
  desktop.Write("record.sh", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" '" + out.toUtf8() + "'\n");
  QFile::setPermissions(record, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  desktop.Write("config/mimeapps.list", "[Default Applications]\nx-scheme-handler/https=rec.desktop\n");
  desktop.Write("data/applications/rec.desktop",
                "[Desktop Entry]\nType=Application\nName=Recorder\nExec=\"" + record.toUtf8() + "\" --new %u\n");

  // Characters a shell would act on must arrive as they are.
  const std::string url = "https://www.example.com/a;touch${IFS}pwned&b=$(id)";
  TGotoWeb web;
  web.Url = url;
  ASSERT_TRUE(web.IsBrowserInstalled());
  ASSERT_TRUE(web.OpenUrl());
  QDeadlineTimer deadline(10000);
  while (!QFile::exists(out) && !deadline.hasExpired()) QTest::qWait(20);
  QFile file(out);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Two lines mean two arguments: the fixed option, then the address that replaced %u unsplit.
  EXPECT_EQ(file.readAll().toStdString(), "--new\n" + url + "\n");
  EXPECT_FALSE(QFile::exists(desktop.Dir.filePath("pwned")));
}

TEST(BrowserLaunch, NoAssociationMeansNoBrowser) {
  TScopedDesktop desktop;
  TGotoWeb web;
  web.Url = "https://www.example.com/";
  EXPECT_FALSE(web.IsBrowserInstalled());
  EXPECT_FALSE(web.OpenUrl());
}

}  // namespace
}  // namespace orvix
