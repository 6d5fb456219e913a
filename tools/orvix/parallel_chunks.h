#pragma once
// Work over a range of indexes on every thread of the application's pool:
// the range is cut into chunks that the threads take one after another, so
// a thread that starts late or runs slow takes fewer. Each chunk must write
// only its own part of the result, which is then the same whatever the
// number of threads.

#include <cstddef>
#include <functional>

namespace orvix::tool {

// The threads work is shared by: the pool's, at least one.
size_t WorkThreads();

// Calls `work(from, to)` for consecutive pieces of [0, count) of about
// `chunk` indexes each, side by side; returns when all are done. The first
// exception a piece throws is thrown again here, after all have ended.
void ParallelChunks(size_t count, size_t chunk, const std::function<void(size_t, size_t)>& work);

}  // namespace orvix::tool
