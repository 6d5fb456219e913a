#pragma once
// A modal loop inside the handling of an event: a QEventLoop with an
// application-wide event filter. The filter sees every event first and may
// consume it; whatever it does not consume is delivered as usual, so painting
// and timers go on. No exception crosses Qt's event delivery: a failure in the
// filter, or one handed in with Fail, ends the loop and is rethrown by Run.

#include <exception>
#include <functional>

#include <QEventLoop>
#include <QObject>

namespace orvix {

class TNestedLoop : public QObject {
public:
  // Returns true to consume the event (it then reaches nobody else).
  using TFilter = std::function<bool(QObject* watched, QEvent* event)>;

  explicit TNestedLoop(TFilter filter);
  ~TNestedLoop() override;

  // Runs until Quit or a failure; rethrows the failure after the loop ended.
  void Run();
  void Quit();
  // Ends the loop with Error, which Run rethrows (the first one wins).
  void Fail(std::exception_ptr error);
  bool Running() const { return FRunning; }
  // While suspended the filter lets every event through (a menu of its own
  // runs in between, for example).
  bool Suspended = false;

  // The innermost running loop, or null.
  static TNestedLoop* Current();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TFilter FFilter;
  QEventLoop FLoop;
  std::exception_ptr FError;
  bool FRunning = false;
  bool FQuitRequested = false;
  TNestedLoop* FOuter = nullptr;
};

}  // namespace orvix
