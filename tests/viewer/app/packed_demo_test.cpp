// The packed demo run as its receiver runs it: the executable finds the map
// appended to itself and opens its window on it. Needs Xvfb (installed by
// scripts/setup); skipped where there is none.

#include <gtest/gtest.h>

#include <QCoreApplication>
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
    for (int number = 400 + int(QCoreApplication::applicationPid() % 300); number < 1000; ++number) {
      if (QFile::exists(QString("/tmp/.X11-unix/X%1").arg(number))) continue;
      FName = QString(":%1").arg(number);
      FServer.start(xvfb, {FName, "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
      return FServer.waitForStarted() && WaitUntilAnswering();
    }
    return false;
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

  // The window's caption is the title stored in the demo map.
  const QString title = QString::fromUtf8("Европа: демонстрационная карта");
  QElapsedTimer clock;
  clock.start();
  bool shown = false;
  while (!shown && clock.elapsed() < 30000 && viewer.state() == QProcess::Running) {
    shown = display.WindowTree().contains(title);
    if (!shown) QThread::msleep(200);
  }
  const bool alive = viewer.state() == QProcess::Running;
  viewer.kill();
  viewer.waitForFinished();
  EXPECT_TRUE(alive) << viewer.readAllStandardError().toStdString();
  EXPECT_TRUE(shown);
}

}  // namespace
