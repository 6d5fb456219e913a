// Saved states of the playback device context.

#include "emf/player/dc_state.h"

namespace orvix::emf {

namespace {

// Deeper SAVEDC nesting than this is a damaged or hostile picture.
constexpr std::size_t kMaxSavedStates = 4096;

}  // namespace

void TSavedStates::Save(const TDcState& dc) {
  if (FStates.size() >= kMaxSavedStates) return;
  FStates.push_back(dc);
}

bool TSavedStates::Restore(std::int32_t which, TDcState& dc) {
  const std::int64_t level = which < 0 ? std::int64_t(FStates.size()) + which : std::int64_t(which) - 1;
  if (level < 0 || level >= std::int64_t(FStates.size())) return false;
  dc = FStates[std::size_t(level)];
  FStates.resize(std::size_t(level));
  return true;
}

}  // namespace orvix::emf
