// Shows the pattern container in a window with the view commands and the
// navigation modes, so that zooming, scrolling, the history, dragging, the
// rubber bands and the time-sliced drawing can be tried by hand. The
// polyline button enters a polyline as the measuring modes will (Enter or
// the right button finishes, Shift and the right button open the menu).
//
//   container_demo [--slow] [--grab FILE [--delay MS]]
//
// --slow pauses after every drawn band to make the time slices visible;
// --grab saves the window as a PNG once everything is drawn (and at least
// MS milliseconds have passed, to leave time for input), then quits.

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include "container/pattern_container.h"
#include "container/refresher.h"
#include "container/silent_abort.h"
#include "container/standard_modes.h"
#include "document/shape_record.h"
#include "container/zoom_animation.h"

using namespace orvix;

namespace {

QString ViewText(TCustomContainer& C, const TFlatPoint& P) {
  return QString::fromUtf8("X: %1  Y: %2   масштаб: %3 пикс./ед.")
      .arg(P.X, 0, 'f', 1)
      .arg(P.Y, 0, 'f', 1)
      .arg(C.ViewScale(), 0, 'g', 4);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  const int grabAt = args.indexOf("--grab");
  const QString grabFile = grabAt > 0 && grabAt + 1 < args.size() ? args[grabAt + 1] : QString();
  const int delayAt = args.indexOf("--delay");
  const int delayMs = delayAt > 0 && delayAt + 1 < args.size() ? args[delayAt + 1].toInt() : 0;

  QWidget window;
  window.setWindowTitle(QString::fromUtf8("Контейнер карты"));
  auto* layout = new QVBoxLayout(&window);
  auto* buttons = new QHBoxLayout;
  auto* container = new TPatternContainer;
  container->Extent = {-2000, 1500, 2000, -1500};
  container->CellSize = 250;
  if (args.contains("--slow")) container->BandDelayMs = 15;
  auto* status = new QLabel;
  const struct {
    const char* Text;
    std::function<void()> Run;
  } commands[] = {
      {"Вся карта", [container] { container->ZoomToFullExtent(TZoomMode::zmAnimated); }},
      {"Увеличить", [container] { container->ZoomInStep(std::nullopt, TZoomMode::zmAnimated, false); }},
      {"Уменьшить", [container] { container->ZoomOutStep(std::nullopt, TZoomMode::zmAnimated, false); }},
      {"Предыдущий вид", [container] { container->PreviousView(); }},
      {"Рамка +", [container] { container->SetMode(&ModeClassOf<TContainerModeZoomIn>(), 0, -1, -1); }},
      {"Рамка −", [container] { container->SetMode(&ModeClassOf<TContainerModeZoomOut>(), 0, -1, -1); }},
      {"Рука", [container] { container->SetMode(&ModeClassOf<TContainerModePan>(), 0, -1, -1); }},
      {"Ломаная",
       [container, status] {
         TLocalHeap heap;
         try {
           auto* line = static_cast<TPolyShape*>(container->TrackPolyline(heap, skPolyLine));
           status->setText(QString::fromUtf8("Точек в ломаной: %1").arg(line->NumPoints));
         } catch (const ESilentAbort&) {
           status->setText(QString::fromUtf8("Ввод ломаной отменён"));
         }
       }},
  };
  for (const auto& c : commands) {
    auto* b = new QPushButton(QString::fromUtf8(c.Text));
    QObject::connect(b, &QPushButton::clicked, [run = c.Run] { run(); });
    buttons->addWidget(b);
  }
  buttons->addStretch();
  layout->addLayout(buttons);
  layout->addWidget(container, 1);
  layout->addWidget(status);
  container->OnCursorPosChange = [status](TCustomContainer& c, const TFlatPoint& p) {
    status->setText(ViewText(c, p));
  };
  container->OnScaleChange = [status](TCustomContainer& c) {
    status->setText(ViewText(c, c.GetViewCenter()));
  };

  window.resize(720, 520);
  window.show();
  container->ZoomToFullExtent(TZoomMode::zmNone);
  container->ZoomInStep(std::nullopt, TZoomMode::zmNone, false);

  if (!grabFile.isEmpty()) {
    // Wait until the refresher has drawn everything, then save the window.
    auto* poll = new QTimer(&window);
    const int64_t earliest = TickCount() + delayMs;
    QObject::connect(poll, &QTimer::timeout, [&window, container, grabFile, earliest] {
      if (TickCount() < earliest) return;
      if (TRefresher::Instance().IsActive() || !container->ContentComplete()) return;
      window.grab().save(grabFile);
      QApplication::quit();
    });
    poll->start(50);
  }
  return app.exec();
}
