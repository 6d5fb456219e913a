/*
 * Keeps a bounded stack of views in which Push skips a view whose scale and origin exactly equal
 * those of the newest entry.
 */
#include "container/view_history.h"

namespace orvix {

void TViewHistory::Push(const TContainerView& View) {
  if (FRestoring) return;
  if (!FViews.empty() && FViews.back().Scale == View.Scale && FViews.back().Origin == View.Origin)
    return;
  FViews.push_back(View);
  if (Count() > Limit) FViews.pop_front();
}

bool TViewHistory::Pop(TContainerView& View) {
  if (FViews.empty()) return false;
  View = FViews.back();
  FViews.pop_back();
  return true;
}

}  // namespace orvix
