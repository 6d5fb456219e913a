#pragma once
// The bounded history of views a container went through, newest last, for
// going back; no way forward.

#include <deque>

#include "container/container_view.h"

namespace orvix {

class TViewHistory {
public:
  // Most entries kept; the oldest goes when one more is added.
  static constexpr int Limit = 128;

  // Saves View unless a restoration runs or it is the newest entry already.
  void Push(const TContainerView& View);
  // Takes the newest entry out; false when there is none.
  bool Pop(TContainerView& View);
  const TContainerView* Last() const { return FViews.empty() ? nullptr : &FViews.back(); }
  int Count() const { return static_cast<int>(FViews.size()); }

  // While one lives, views are restored and nothing is saved.
  class TRestoring {
  public:
    explicit TRestoring(TViewHistory& History) : FHistory(History) { FHistory.FRestoring = true; }
    ~TRestoring() { FHistory.FRestoring = false; }
    TRestoring(const TRestoring&) = delete;
    TRestoring& operator=(const TRestoring&) = delete;

  private:
    TViewHistory& FHistory;
  };

private:
  std::deque<TContainerView> FViews;
  bool FRestoring = false;
};

}  // namespace orvix
