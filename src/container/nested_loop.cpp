/*
 * Runs a QEventLoop inside an event handler and keeps the running loops as a stack, linked through
 * FOuter with the innermost in a static pointer. Errors are stored and rethrown after the loop has
 * been unlinked.
 */
#include "container/nested_loop.h"

#include <QCoreApplication>

namespace orvix {
namespace {

TNestedLoop*& Innermost() {
  static TNestedLoop* loop = nullptr;
  return loop;
}

}  // namespace

TNestedLoop::TNestedLoop(TFilter filter) : FFilter(std::move(filter)) {}

TNestedLoop::~TNestedLoop() {
  if (FRunning) Innermost() = FOuter;
}

TNestedLoop* TNestedLoop::Current() { return Innermost(); }

void TNestedLoop::Run() {
  // A Quit or Fail before Run keeps the loop from starting; nothing clears the quit flag
  // afterwards.
  if (!FQuitRequested && !FError) {
    FRunning = true;
    FOuter = Innermost();
    Innermost() = this;
    QCoreApplication::instance()->installEventFilter(this);
    FLoop.exec(QEventLoop::DialogExec);
    QCoreApplication::instance()->removeEventFilter(this);
    Innermost() = FOuter;
    FRunning = false;
  }
  if (FError) {
    std::exception_ptr error = FError;
    // Cleared before the throw, so a later Run does not report the same failure again.
    FError = nullptr;
    std::rethrow_exception(error);
  }
}

void TNestedLoop::Quit() {
  FQuitRequested = true;
  FLoop.quit();
}

void TNestedLoop::Fail(std::exception_ptr error) {
  if (!FError) FError = std::move(error);
  Quit();
}

bool TNestedLoop::eventFilter(QObject* watched, QEvent* event) {
  // An inner loop filters first; this one waits until it is back on top.
  if (!FRunning || Suspended || FQuitRequested || Innermost() != this) return false;
  try {
    return FFilter(watched, event);
  } catch (...) {
    Fail(std::current_exception());
    // The event whose filtering failed counts as consumed.
    return true;
  }
}

}  // namespace orvix
