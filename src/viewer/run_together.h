#pragma once
// Runs jobs side by side on the application's thread pool, the calling
// thread taking its share, and returns when all have ended.

#include <cstddef>
#include <functional>

namespace orvix {

// Calls Job(0) .. Job(Count - 1) at the same time as far as free pool threads
// allow; Job must not throw.
void RunTogether(std::size_t count, const std::function<void(std::size_t)>& job);

}  // namespace orvix
