#pragma once
// Shared set-up of the container tests: a shown pattern container with an
// exact client size, no animation, no pending input and captured failures.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "container/pattern_container.h"

namespace orvix::testing {

// Resizes the widget so that its client area (viewport) is W x H.
void SetClientSize(TCustomContainer& C, int W, int H);

// Runs refresher ticks until it stops (bounded).
void DrainRefresher();

class ContainerTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // A shown container of the given client size with its picture drawn.
  void MakeContainer(int W = 400, int H = 300);
  // The same, showing the whole pattern, drawn.
  void MakeFittedContainer(int W = 400, int H = 300);

  std::unique_ptr<TPatternContainer> C;
  std::vector<std::string> Reported;
  bool InputPending = false;
};

}  // namespace orvix::testing
