#include "container/view_history.h"

namespace orvix {

void TViewHistory::Save(std::deque<TContainerView>& list, const TContainerView& view) {
  if (!list.empty() && list.back().Scale == view.Scale && list.back().Origin == view.Origin) return;
  list.push_back(view);
  if (static_cast<int>(list.size()) > kLimit) list.pop_front();
}

void TViewHistory::Push(const TContainerView& view) {
  if (FRestoring) return;
  FForward.clear();
  Save(FViews, view);
}

bool TViewHistory::Pop(TContainerView& view) {
  if (FViews.empty()) return false;
  view = FViews.back();
  FViews.pop_back();
  return true;
}

bool TViewHistory::Back(const TContainerView& current, TContainerView& view) {
  if (!Pop(view)) return false;
  Save(FForward, current);
  return true;
}

bool TViewHistory::Forward(const TContainerView& current, TContainerView& view) {
  if (FForward.empty()) return false;
  view = FForward.back();
  FForward.pop_back();
  Save(FViews, current);
  return true;
}

}  // namespace orvix
