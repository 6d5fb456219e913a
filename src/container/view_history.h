#pragma once
// The bounded history of views a container went through, newest last, for
// going back, and the views gone back from, for going forward again as a
// browser does: a new view drops them.

#include <deque>

#include "container/container_view.h"

namespace orvix {

class TViewHistory {
public:
  // Most entries kept; the oldest goes when one more is added.
  static constexpr int kLimit = 128;

  // Saves View, the one being left for a new one, unless a restoration runs;
  // drops the forward views. Nothing is saved twice in a row.
  void Push(const TContainerView& view);
  // Takes the newest entry out; false when there is none.
  bool Pop(TContainerView& view);
  // Going back from Current to the newest entry (View): Current becomes the
  // first forward view. False, nothing changed, when there is no entry.
  bool Back(const TContainerView& current, TContainerView& view);
  // Going forward from Current to the first forward view (View): Current is
  // saved for going back. False when there is no forward view.
  bool Forward(const TContainerView& current, TContainerView& view);
  // Forgets every view, back and forward.
  void Clear() {
    FViews.clear();
    FForward.clear();
  }
  const TContainerView* Last() const { return FViews.empty() ? nullptr : &FViews.back(); }
  const TContainerView* Next() const { return FForward.empty() ? nullptr : &FForward.back(); }
  int Count() const { return static_cast<int>(FViews.size()); }
  int ForwardCount() const { return static_cast<int>(FForward.size()); }

  // While one lives, views are restored and nothing is saved.
  class TRestoring {
  public:
    explicit TRestoring(TViewHistory& history) : FHistory(history) { FHistory.FRestoring = true; }
    ~TRestoring() { FHistory.FRestoring = false; }
    TRestoring(const TRestoring&) = delete;
    TRestoring& operator=(const TRestoring&) = delete;

  private:
    TViewHistory& FHistory;
  };

private:
  void Save(std::deque<TContainerView>& list, const TContainerView& view);

  std::deque<TContainerView> FViews;
  // Nearest last.
  std::deque<TContainerView> FForward;
  bool FRestoring = false;
};

}  // namespace orvix
