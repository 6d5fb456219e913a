#pragma once
// The process-wide refresher: draws the pending content of every live
// container in time slices while no user input is waiting.

#include <exception>
#include <functional>
#include <vector>

#include <QObject>
#include <QTimer>

#include "container/deadline.h"

namespace orvix {

// What the refresher draws: a container's pending content.
class TRefreshable {
public:
  // True while the refresher may draw it.
  virtual bool CanRefresh() const = 0;
  // One time slice of the pending content; false when the step failed.
  virtual bool RenderPending(TDeadline deadline) = 0;
  virtual bool ContentComplete() const = 0;

protected:
  ~TRefreshable() = default;
};

// All live containers in creation order.
std::vector<TRefreshable*>& RegisteredContainers();

// Shows a failure of timer-driven drawing to the user; by default a warning
// on the console. The viewer installs its message box here.
using TExceptionReporter = std::function<void(const std::exception_ptr&)>;
void SetExceptionReporter(TExceptionReporter reporter);
void ReportException(const std::exception_ptr& error);

// Qt has no way to ask whether input is queued. The default answer is yes
// for a short while after any input event reached the application, which
// keeps drawing away while the user is moving or typing.
using TInputProbe = std::function<bool()>;

class TRefresher : public QObject {
  Q_OBJECT
public:
  // Length of one drawing slice, well under the second a slice may last:
  // input waits until a slice ends, and since a layer of a big map stops and
  // resumes between records, short slices answer the wheel and the mouse
  // within a frame or two and show the picture as it grows.
  static constexpr int kTimeSliceMs = 50;

  static TRefresher& Instance();

  void Start();
  void Stop();
  bool IsActive() const { return FTimer.isActive(); }
  // One timer event: draws pending content until the slice ends.
  void Tick();

  // Replaces the input test (tests say "input pending" with it); an empty
  // probe restores the default.
  void SetInputProbe(TInputProbe probe);
  bool InputPending() const;

private:
  TRefresher();
  bool eventFilter(QObject* watched, QEvent* event) override;

  QTimer FTimer;
  // Set while a tick may run; cleared during a tick against nesting.
  bool FGuard = true;
  TInputProbe FProbe;
  int64_t FLastInput = -1000000;
};

}  // namespace orvix
