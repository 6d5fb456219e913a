#pragma once
// Base of the silent exceptions: a user cancellation or an input without
// effect. Callers catch them; when one escapes, nothing is shown.

#include <stdexcept>

namespace orvix {

class ESilentAbort : public std::runtime_error {
public:
  ESilentAbort() : std::runtime_error("") {}
};

// The user cancelled an input (Esc, the menu's cancel item).
class EEscapeAbort : public ESilentAbort {};

// A figure that needs an extent was entered as a single point.
class EPointTracked : public ESilentAbort {};

}  // namespace orvix
