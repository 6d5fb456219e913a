#pragma once
// Base of the silent exceptions: a user cancellation or an input without
// effect. Callers catch them; when one escapes, nothing is shown.

#include <stdexcept>

namespace orvix {

class ESilentAbort : public std::runtime_error {
public:
  ESilentAbort() : std::runtime_error("") {}
};

}  // namespace orvix
