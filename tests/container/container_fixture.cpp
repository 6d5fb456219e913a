/*
 * Isolates container tests from one another by resetting process-wide state, namely the zoom
 * animation, the refresher and the exception reporter, both before and after each test.
 */
#include "container_fixture.h"

#include <QApplication>

#include "container/refresher.h"
#include "container/zoom_animation.h"

namespace orvix::testing {

void SetClientSize(TCustomContainer& C, int W, int H) {
  // One resize may not suffice if the frame or scroll bars change with it, so the remaining
  // difference is corrected up to three times.
  for (int i = 0; i < 3 && (C.ClientWidth() != W || C.ClientHeight() != H); ++i) {
    C.resize(C.width() + W - C.ClientWidth(), C.height() + H - C.ClientHeight());
    QApplication::processEvents();
  }
}

void DrainRefresher() {
  for (int i = 0; i < 1000 && TRefresher::Instance().IsActive(); ++i) TRefresher::Instance().Tick();
}

void ContainerTest::SetUp() {
  ZoomAnimation() = TZoomAnimation{};
  ZoomAnimation().Style = TZoomAnimationStyle::zsNone;
  TRefresher::Instance().SetInputProbe([this] { return InputPending; });
  SetExceptionReporter([this](const std::exception_ptr& e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& x) {
      Reported.push_back(x.what());
    }
  });
}

void ContainerTest::TearDown() {
  // Destroyed first, while the probe and reporter that capture this fixture are still installed.
  C.reset();
  TRefresher::Instance().Stop();
  TRefresher::Instance().SetInputProbe({});
  SetExceptionReporter({});
  ZoomAnimation() = TZoomAnimation{};
}

void ContainerTest::MakeContainer(int W, int H) {
  C = std::make_unique<TPatternContainer>();
  C->show();
  SetClientSize(*C, W, H);
  ASSERT_EQ(C->ClientWidth(), W);
  ASSERT_EQ(C->ClientHeight(), H);
  DrainRefresher();
  ASSERT_TRUE(C->ContentComplete());
}

}  // namespace orvix::testing
