#include "container/refresher.h"

#include <QCoreApplication>
#include <QEvent>
#include <QtDebug>

#include "ui/input_events.h"

namespace orvix {
namespace {

// How long after an input event more input counts as waiting: long enough
// to let a burst of events through, short enough that a pointer moving
// steadily over the map does not hold the drawing off.
constexpr int64_t kInputQuietMs = 5;

TExceptionReporter& Reporter() {
  static TExceptionReporter reporter;
  return reporter;
}

}  // namespace

std::vector<TRefreshable*>& RegisteredContainers() {
  static std::vector<TRefreshable*> containers;
  return containers;
}

void SetExceptionReporter(TExceptionReporter r) { Reporter() = std::move(r); }

void ReportException(const std::exception_ptr& error) {
  try {
    if (Reporter()) return Reporter()(error);
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    qWarning("%s", e.what());
  } catch (...) {
    qWarning("unknown failure");
  }
}

TRefresher& TRefresher::Instance() {
  static TRefresher* refresher = new TRefresher;  // lives to the end of the process
  return *refresher;
}

TRefresher::TRefresher() {
  FTimer.setInterval(1);
  connect(&FTimer, &QTimer::timeout, this, &TRefresher::Tick);
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

void TRefresher::Start() {
  FTimer.stop();
  FTimer.setInterval(1);
  FTimer.start();
}

void TRefresher::Stop() { FTimer.stop(); }

void TRefresher::SetInputProbe(TInputProbe probe) { FProbe = std::move(probe); }

bool TRefresher::InputPending() const {
  if (FProbe) return FProbe();
  return TickCount() - FLastInput < kInputQuietMs;
}

bool TRefresher::eventFilter(QObject* watched, QEvent* event) {
  if (IsUserInputEvent(event->type())) FLastInput = TickCount();
  return QObject::eventFilter(watched, event);
}

void TRefresher::Tick() {
  if (!FGuard || InputPending()) return;  // tried again on the next timer event
  FGuard = false;
  struct TSetGuard {
    bool& Guard;
    ~TSetGuard() { Guard = true; }
  } setGuard{FGuard};
  const TDeadline deadline = TickCount() + kTimeSliceMs;
  bool unfinished = false;
  // By index: a container may be created or destroyed while drawing.
  auto& containers = RegisteredContainers();
  for (size_t i = 0; i < containers.size() && !DeadlinePassed(deadline); ++i) {
    TRefreshable* c = containers[i];
    if (!c->CanRefresh()) continue;
    try {
      // A container whose step failed waits for its next invalidation
      // instead of failing again on every timer event.
      if (c->RenderPending(deadline) && !c->ContentComplete()) unfinished = true;
    } catch (...) {
    }
  }
  if (!DeadlinePassed(deadline) && !unfinished) Stop();
}

}  // namespace orvix
