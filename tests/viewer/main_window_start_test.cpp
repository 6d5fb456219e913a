// The window as a new user meets it: the map's keys work before any click,
// the history starts at the fitted map, the bubble survives a mode switch.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include "../container/input_driver.h"
#include "base/memory_stream.h"
#include "container/mode_quick_info.h"
#include "document/map_viewer_data.h"
#include "document/shape_record.h"
#include "qt_test_support.h"
#include "ui/application_hints.h"
#include "viewer/goto_dialog.h"
#include "viewer/main_window.h"
#include "viewer/map_viewer.h"
#include "viewer/navigation_commands.h"

namespace orvix {
namespace {

// Counts the paints of a widget while alive.
class TPaintCounter : public QObject {
public:
  explicit TPaintCounter(QWidget& W) : FWidget(W) { W.installEventFilter(this); }
  ~TPaintCounter() override { FWidget.removeEventFilter(this); }
  int Paints = 0;

protected:
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::Paint) ++Paints;
    return false;
  }

private:
  QWidget& FWidget;
};

// "Города" with a town in the middle of a 100 x 100 map, above "Фон".
std::vector<uint8_t> TwoLayerMap() {
  TMapViewerData document;
  document.CoordinateUnits = 4;
  document.SetLayerCount(2);
  TMapViewerLayer& towns = document.Layer(0);
  towns.Name = "\xC3\xEE\xF0\xEE\xE4\xE0";
  towns.Visible = 1;
  towns.Extent = {0, 100, 100, 0};
  auto* town = static_cast<TPointShape*>(NewShape(&towns.Heap(), 0, 0, 1));
  town->X = 50;
  town->Y = 50;
  towns.AddObject(town, "Town");
  TMapViewerLayer& ground = document.Layer(1);
  ground.Name = "\xD4\xEE\xED";
  ground.Visible = 1;
  ground.Extent = {0, 100, 100, 0};
  TMemoryStream out;
  document.SaveToStream(out);
  return out.TakeBytes();
}

class WindowStart : public ::testing::Test {
protected:
  void SetUp() override {
    Form = std::make_unique<TOrvixViewerForm>(test::StartupWith(TwoLayerMap()));
    Form->resize(800, 600);
    Form->show();
    QApplication::setActiveWindow(Form.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    // The first view is fitted once the window is on screen.
    QTest::qWait(50);
    Map = Form->MapViewer;
  }
  void TearDown() override { Form.reset(); }

  double Scale() const { return Map->ViewScale(); }

  std::unique_ptr<TOrvixViewerForm> Form;
  TMapViewer* Map = nullptr;
};

TEST_F(WindowStart, TheMapHasTheFocusAndItsKeysReachItFromTheListToo) {
  EXPECT_TRUE(Map->hasFocus());
  const double fitted = Scale();
  // The list takes the focus, a layer is selected: Home, + and the arrows
  // still go to the map, and Home selects no layer.
  Form->ListView->setFocus();
  test::SetListRow(*Form->ListView, 1);
  QTest::keyClick(Form->ListView, Qt::Key_Plus);
  EXPECT_NEAR(Scale(), fitted * 1.25, fitted * 1e-9);
  const TFlatPoint before = Map->ViewOrigin();
  QTest::keyClick(Form->ListView, Qt::Key_Right);
  EXPECT_GT(Map->ViewOrigin().X, before.X);
  EXPECT_EQ(test::ListRow(*Form->ListView), 1);
  QTest::keyClick(Form->ListView, Qt::Key_Home);
  EXPECT_NEAR(Scale(), fitted, fitted * 1e-9);
  EXPECT_EQ(test::ListRow(*Form->ListView), 1);
  EXPECT_EQ(Map->SelectedLayerIndex, 1);

  // A field where text is typed keeps its keys.
  auto* field = new QLineEdit(Form.get());
  field->setText("abc");
  field->show();
  field->setFocus();
  field->setCursorPosition(3);
  QTest::keyClick(field, Qt::Key_Home);
  EXPECT_EQ(field->cursorPosition(), 0);
  EXPECT_NEAR(Scale(), fitted, fitted * 1e-9);
}

TEST_F(WindowStart, TheHistoryStartsAtTheFittedMap) {
  EXPECT_EQ(Map->HistoryCount(), 0);
  Form->ActionListUpdate();
  EXPECT_FALSE(Form->MapLastView->isEnabled());
  const TFlatPoint fittedOrigin = Map->ViewOrigin();
  const double fitted = Scale();
  // Backspace at the start goes nowhere.
  QTest::keyClick(Map, Qt::Key_Backspace);
  EXPECT_EQ(Scale(), fitted);
  Form->MapZoomIn->trigger();
  Form->MapZoomIn->trigger();
  EXPECT_TRUE(Form->MapLastView->isEnabled());
  Form->MapLastView->trigger();
  Form->MapLastView->trigger();
  EXPECT_NEAR(Scale(), fitted, fitted * 1e-12);
  EXPECT_NEAR(Map->ViewOrigin().X, fittedOrigin.X, 1e-9);
  EXPECT_FALSE(Form->MapLastView->isEnabled());
}

TEST_F(WindowStart, TheBubbleComesBackAfterAModeSwitchWithinTheHidePause) {
  TApplicationHints::Instance().SetHintHidePause(5000);
  auto* info = Map->FindMode<TContainerModeQuickInfo>();
  ASSERT_NE(info, nullptr);
  const TPoint town = Map->FlatToScreen({50, 50});
  {
    testing::TInputDriver input(*Map);
    input.Click(QPoint(town.X, town.Y));
  }
  ASSERT_EQ(info->InfoText, "Town");
  // By keys, then by the toolbar's actions: the bubble is painted again at
  // once, not only at some later repaint (by which time it may be gone).
  QTest::keyClick(Map, Qt::Key_I);
  EXPECT_EQ(Map->GetModeNumber(), 2);
  QApplication::processEvents();
  {
    TPaintCounter paints(*Map->viewport());
    QTest::keyClick(Map, Qt::Key_F);
    QApplication::processEvents();
    EXPECT_EQ(Map->GetModeNumber(), 1);
    EXPECT_EQ(info->InfoText, "Town");
    EXPECT_GT(paints.Paints, 0);
  }
  Form->ModePan->trigger();
  QApplication::processEvents();
  TPaintCounter paints(*Map->viewport());
  Form->ModeInfo->trigger();
  QApplication::processEvents();
  EXPECT_EQ(info->InfoText, "Town");
  EXPECT_GT(paints.Paints, 0);
}

// Measuring between surveyed points: Space (or the tracking menu's
// "По координатам...") asks for a point in the go-to dialog's notation, and
// it becomes the next point of the measurement.
TEST_F(WindowStart, ATrackingPointIsTypedByItsCoordinates) {
  Map->SetModeNumber(5);
  QString caption;
  bool offered = false;
  Form->Navigation->RunDialog = [&](QDialog& Dialog) {
    caption = Dialog.windowTitle();
    auto& go = static_cast<TGoToDialog&>(Dialog);
    go.FieldX()->setText(QStringLiteral("90"));
    go.FieldY()->setText(QStringLiteral("50"));
    go.accept();
    return go.result() == QDialog::Accepted;
  };
  const TPoint start = Map->FlatToScreen({10, 50});
  testing::TInputDriver input(*Map);
  input.Then([&] {
    input.Release(Qt::LeftButton, QPoint(start.X, start.Y));
    for (QAction* action : Map->TrackMenu()->actions())
      offered = offered || action->text().startsWith(QString::fromUtf8("По координатам"));
    input.Key(Qt::Key_Space);
    input.Key(Qt::Key_Return);
  });
  input.Press(Qt::LeftButton, QPoint(start.X, start.Y));
  EXPECT_TRUE(offered);
  EXPECT_EQ(caption, QString::fromUtf8("Точка по координатам"));
  ASSERT_EQ(Map->TrackPointCount(), 2);
  EXPECT_NEAR(Map->GetTrackPoint(0).X, 10, 0.5);
  EXPECT_EQ(Map->GetTrackPoint(1).X, 90);
  EXPECT_EQ(Map->GetTrackPoint(1).Y, 50);
}

}  // namespace
}  // namespace orvix
