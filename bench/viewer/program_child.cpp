/*
 * Measures how long this program takes, started again as a child process, to show its window.
 * RunChild launches the same executable with other arguments and stops its clock when output
 * arrives; in the child, BareWindowChild, or MapFileStartup with ShowUntilFirstFrame, brings a
 * window up and SayReady prints the line the parent parses. Parent and child share nothing but the
 * arguments, the environment, that output and the exit code.
 */
#include "program_child.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include "base/mapped_file_stream.h"
#include "bench_timing.h"
#include "container/refresher.h"
#include "document/layer_roles.h"
#include "document/map_overview.h"
#include "viewer/map_viewer.h"

namespace orvix::bench {

int BareWindowChild() {
  QMainWindow w;
  w.resize(kClient);
  w.show();
  QApplication::processEvents();
  // grab() renders the window into a pixmap at once, so painting is part of the measured time even
  // if no paint event has come yet.
  w.grab();
  SayReady(QString::number(PeakResidentBytes()));
  return 0;
}

TViewerStartup MapFileStartup(const char* map, const char* overview) {
  // The size is taken once, here, while the lambdas keep the bare `map` pointer: the string must
  // outlive the returned startup, as argv does.
  const auto size = uint64_t(QFileInfo(QString::fromLocal8Bit(map)).size());
  TViewerStartup startup{[map, size]() -> std::unique_ptr<TStream> { return TMappedFileStream::Open(map, 0, size); },
                         [](const QString&, const std::string&) { return true; }};
  startup.ReadLayerRoles = [map](int layerCount) { return ReadLayerRoles(map, layerCount); };
  if (overview)
    startup.ReadOverview = [overview] {
      const auto bytes = uint64_t(QFileInfo(QString::fromLocal8Bit(overview)).size());
      return ReadMapOverview(TMappedFileStream::Open(overview, 0, bytes));
    };
  return startup;
}

void ShowUntilFirstFrame(TOrvixViewerForm& form, bool vectors) {
  form.show();
  TMapViewer& viewer = *form.MapViewer;
  // The first view is fitted once the window has its size; the picture of
  // an earlier size does not count. A window manager may still maximise the
  // window it just mapped: the size is asked for again until it holds.
  QElapsedTimer asked;
  for (bool first = true; !form.Initialized || viewer.viewport()->size() != kClient || !viewer.ContentComplete() ||
                          TRefresher::Instance().IsActive() || (vectors && form.Loading());
       first = false) {
    // `first` is tested before the timer, which has not been started on the first pass.
    if (viewer.viewport()->size() != kClient && (first || asked.elapsed() > 100)) {
      form.setWindowState(Qt::WindowNoState);
      // Resizes by the difference, since only the viewport has a target size: one 20 pixels too
      // narrow makes the window 20 pixels wider.
      form.resize(form.size() - viewer.viewport()->size() + kClient);
      asked.start();
    }
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
  QApplication::processEvents();
}

void WaitUntilDrawn(TOrvixViewerForm& form) {
  while (!form.MapViewer->ContentComplete() || TRefresher::Instance().IsActive())
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
}

void SayReady(const QString& more) {
  std::printf("ready %s\n", more.toUtf8().constData());
  // Standard output to a pipe is buffered in full, so without the flush the line could stay here
  // until exit and the parent would time the whole run.
  std::fflush(stdout);
}

namespace {

// A field of /proc/self/status given in kB, in bytes.
std::size_t StatusBytes(const QByteArray& field) {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return 0;
  // For "VmHWM: 2048 kB" the number cut out is 2048, and the shift by 10 makes it 2097152 bytes.
  // Without such a line the result is 0.
  for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
    if (line.startsWith(field))
      return std::size_t(line.mid(field.size()).trimmed().split(' ').first().toULongLong()) << 10;
  return 0;
}

}  // namespace

std::size_t PeakResidentBytes() { return StatusBytes("VmHWM:"); }

void LogPhase(const char* phase) {
  std::fprintf(stderr, "%-24s now %5zu MiB, peak %5zu MiB\n", phase, StatusBytes("VmRSS:") >> 20, PeakResidentBytes() >> 20);
}

TChildRun RunChild(const QStringList& args) {
  // Declared before the process, so the folder is removed only after the child has ended.
  QTemporaryDir config;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_CONFIG_HOME", config.path());
  QProcess p;
  p.setProcessEnvironment(environment);
  p.setProcessChannelMode(QProcess::SeparateChannels);
  p.setStandardErrorFile(QProcess::nullDevice());
  TChildRun run;
  QElapsedTimer t;
  t.start();
  // The wait below also ends when the process is no longer running, so a child that fails to start
  // or exits silently cannot hang the parent.
  p.start(QCoreApplication::applicationFilePath(), args);
  while (p.state() != QProcess::NotRunning && !p.canReadLine()) p.waitForReadyRead(1);
  run.ReadyMs = t.nsecsElapsed() / 1e6;
  p.waitForFinished(-1);
  const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  for (const QString& line : lines) {
    QStringList words = line.split(' ', Qt::SkipEmptyParts);
    // Once "ready" was found the test stops at run.Ok, so takeFirst() no longer strips a word and
    // later lines are kept whole. "ready 5 4096" gives the words 5 and 4096.
    if (!run.Ok && (words.isEmpty() || words.takeFirst() != "ready")) continue;
    run.Ok = true;
    run.Words += words;
  }
  // A child that reported and then crashed or returned nonzero does not count as Ok.
  run.Ok = run.Ok && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  return run;
}

double ChildMs(const QStringList& args, int repeats) {
  double best = 1e300;
  for (int i = 0; i < repeats; ++i) best = std::min(best, RunChild(args).ReadyMs);
  return best;
}

}  // namespace orvix::bench
