/*
 * Reads the steady clock, so changes to the system time cannot move a deadline.
 */
#include "container/deadline.h"

#include <chrono>

namespace orvix {

int64_t TickCount() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace orvix
