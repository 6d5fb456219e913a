#pragma once
// What the start benchmarks share: each start is a child process of the
// benchmark's own program, so that its clock and its peak memory are its
// own. A child says "ready" on a line of its own once its window shows what
// is measured; the parent's clock stops there, not at the child's exit.

#include <QString>
#include <QStringList>

#include <cstddef>

#include "viewer/main_window.h"

namespace orvix::bench {

// Child: a bare main window of the map area's size, shown and painted once.
int BareWindowChild();

// The program's start-up on a packed map file and, when named, an overview
// file read beside it.
TViewerStartup MapFileStartup(const char* map, const char* overview = nullptr);

// Shows the window with its map area the benchmarks' size (as a window
// manager would size it) and waits for its first complete picture, the
// overview's when it has one; with Vectors, the map's own.
void ShowUntilFirstFrame(TOrvixViewerForm& form, bool vectors);

// Waits until the map area's picture is complete and nothing is left to
// redraw (animations included).
void WaitUntilDrawn(TOrvixViewerForm& form);

// Prints "ready" and any more words on its own line.
void SayReady(const QString& more = {});

// The most memory this process has held so far (VmHWM), in bytes.
std::size_t PeakResidentBytes();
// Writes the memory held now and at most so far to standard error after
// `phase`, to see which step makes the peak (the parent ignores it).
void LogPhase(const char* phase);

// A child run: wall time from its start to its "ready" line, and the words
// after "ready" on that line and on the lines it printed after it.
struct TChildRun {
  double ReadyMs = 0;
  QStringList Words;
  bool Ok = false;
};
// Runs this program with `args` (settings in a folder of their own).
TChildRun RunChild(const QStringList& args);
// The best time to "ready" of `repeats` runs.
double ChildMs(const QStringList& args, int repeats);

}  // namespace orvix::bench
