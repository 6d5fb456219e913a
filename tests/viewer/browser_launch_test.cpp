/*
 * Opens a web address through TGotoWeb on a private desktop whose https handler is a small
 * recording script, and compares the arguments that script wrote down with the expected ones. The
 * script runs apart from the test, so its output file is waited for. A second case sets up no
 * association and expects both the query and the opening to fail.
 */
#include "viewer/desktop_browser.h"
#include "viewer/goto_web.h"

#include <gtest/gtest.h>

#include "private_desktop.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTest>

#include <string>

namespace orvix {
namespace {

using test::TPrivateDesktop;

TEST(BrowserLaunch, StartsTheDesktopsBrowserWithTheAddressAsOneArgument) {
  TPrivateDesktop desktop;
  const std::string record = desktop.Program("record");
  const std::string out = desktop.Path("arguments.txt");
  // One argument goes on each line, so an address split in two would show as an extra line. The
  // text is written under a temporary name and moved when complete, because the wait below ends as
  // soon as the file exists.
  desktop.Write("bin/record", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" '" + out + "'\n");
  desktop.Write("config/mimeapps.list", "[Default Applications]\nx-scheme-handler/https=rec.desktop\n");
  desktop.Write("data/applications/rec.desktop",
                "[Desktop Entry]\nType=Application\nName=Recorder\nExec=\"" + record + "\" --new %u\n");

  // Characters a shell would act on must arrive as they are.
  const std::string url = "https://www.example.com/a;touch${IFS}pwned&b=$(id)";
  const std::string result = desktop.InChild([&] {
    TGotoWeb web;
    web.Url = url;
    return std::string(web.IsBrowserInstalled() ? "installed" : "none") + (web.OpenUrl() ? " opened" : " failed");
  });
  ASSERT_EQ(result, "installed opened");
  QDeadlineTimer deadline(10000);
  while (!QFile::exists(QString::fromStdString(out)) && !deadline.hasExpired()) QTest::qWait(20);
  QFile file(QString::fromStdString(out));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().toStdString(), "--new\n" + url + "\n");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(desktop.Path("pwned"))));
}

TEST(BrowserLaunch, NoAssociationMeansNoBrowser) {
  TPrivateDesktop desktop;
  const std::string result = desktop.InChild([] {
    TGotoWeb web;
    web.Url = "https://www.example.com/";
    return std::string(web.IsBrowserInstalled() ? "installed" : "none") + (web.OpenUrl() ? " opened" : " failed");
  });
  EXPECT_EQ(result, "none failed");
}

}  // namespace
}  // namespace orvix
