#pragma once

#include <QObject>

#include <chrono>

class QWidget;

namespace orvix {

// Waits while the event loop keeps running, so windows still repaint, but
// swallows all user input (and close requests) until the wait is over.
void WaitIgnoringInput(std::chrono::milliseconds duration);

}  // namespace orvix
