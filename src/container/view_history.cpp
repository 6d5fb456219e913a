#include "container/view_history.h"

namespace orvix {

void TViewHistory::Save(std::deque<TContainerView>& List, const TContainerView& View) {
  if (!List.empty() && List.back().Scale == View.Scale && List.back().Origin == View.Origin) return;
  List.push_back(View);
  if (static_cast<int>(List.size()) > Limit) List.pop_front();
}

void TViewHistory::Push(const TContainerView& View) {
  if (FRestoring) return;
  FForward.clear();
  Save(FViews, View);
}

bool TViewHistory::Pop(TContainerView& View) {
  if (FViews.empty()) return false;
  View = FViews.back();
  FViews.pop_back();
  return true;
}

bool TViewHistory::Back(const TContainerView& Current, TContainerView& View) {
  if (!Pop(View)) return false;
  Save(FForward, Current);
  return true;
}

bool TViewHistory::Forward(const TContainerView& Current, TContainerView& View) {
  if (FForward.empty()) return false;
  View = FForward.back();
  FForward.pop_back();
  Save(FViews, Current);
  return true;
}

}  // namespace orvix
