// The packed demo run as its receiver runs it: the executable finds the map
// appended to itself and opens its window on it. Needs Xvfb (installed by
// scripts/setup); skipped where there is none. The environment is the test's
// own: no platform forced by the caller, and a UTF-8 locale, without which
// xwininfo cannot print a Cyrillic window name.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

namespace {

// A display of its own, so the test neither needs nor disturbs a desktop.
class TVirtualDisplay {
public:
  bool Start() {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty()) return false;
    // The server picks a free display itself and names it on standard output,
    // which no guess of a free number can race with.
    FServer.start(xvfb, {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
    if (!FServer.waitForStarted()) return false;
    while (!FServer.canReadLine() && FServer.waitForReadyRead(10000)) {
    }
    const QString number = QString::fromLatin1(FServer.readLine()).trimmed();
    if (number.isEmpty()) return false;
    FName = ":" + number;
    return WaitUntilAnswering();
  }
  ~TVirtualDisplay() {
    FServer.kill();
    FServer.waitForFinished();
  }
  const QString& Name() const { return FName; }

  // The names of all windows on the display, one per line.
  QString WindowTree() const {
    QProcess info;
    info.setProcessEnvironment(Environment());
    info.start("xwininfo", {"-root", "-tree"});
    info.waitForFinished();
    return QString::fromUtf8(info.readAllStandardOutput());
  }
  QProcessEnvironment Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", FName);
    env.remove("QT_QPA_PLATFORM");
    env.insert("LC_ALL", "C.UTF-8");
    return env;
  }

private:
  bool WaitUntilAnswering() {
    for (int i = 0; i < 100; ++i) {
      QProcess probe;
      probe.setProcessEnvironment(Environment());
      probe.start("xdpyinfo", {});
      if (probe.waitForFinished() && probe.exitCode() == 0) return true;
      QThread::msleep(100);
    }
    return false;
  }

  QProcess FServer;
  QString FName;
};

TEST(PackedDemoTest, OpensItsWindowOnTheMapAppendedToIt) {
  TVirtualDisplay display;
  if (!display.Start()) GTEST_SKIP() << "no Xvfb here";

  QTemporaryDir config;
  QProcessEnvironment env = display.Environment();
  env.insert("XDG_CONFIG_HOME", config.path());
  QProcess viewer;
  viewer.setProcessEnvironment(env);
  viewer.start(ORVIX_PACKED_DEMO, {});
  ASSERT_TRUE(viewer.waitForStarted());

  // The window's caption is the title stored in the demo map. The window is
  // found by its class, which needs no locale; once it is there its caption
  // has two seconds to become the title, so a wrong one fails at once
  // rather than after the minute a slow start may take.
  const QString title = QString::fromUtf8("Европа: демонстрационная карта");
  QElapsedTimer clock, sinceFound;
  clock.start();
  QString windows, line;
  while (clock.elapsed() < 60000 && viewer.state() == QProcess::Running) {
    windows = display.WindowTree();
    for (const QString& l : windows.split('\n')) {
      if (!l.contains("(\"orvix-demo\"")) continue;
      line = l;
      if (line.contains(title)) break;
    }
    if (line.contains(title)) break;
    if (!line.isEmpty() && !sinceFound.isValid()) sinceFound.start();
    if (sinceFound.isValid() && sinceFound.elapsed() > 2000) break;
    QThread::msleep(200);
  }
  const bool alive = viewer.state() == QProcess::Running;
  viewer.kill();
  viewer.waitForFinished();
  EXPECT_TRUE(alive) << viewer.readAllStandardError().toStdString();
  EXPECT_TRUE(line.contains(title)) << (line.isEmpty() ? windows : line).toStdString();
}

}  // namespace
