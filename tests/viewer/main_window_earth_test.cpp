// The main window on a map whose place on the Earth is known: the pointer
// in degrees, measures on the ellipsoid (or in the plane, by choice), and
// going to a place given in degrees.

#include "viewer/main_window.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "../container/input_driver.h"
#include "base/memory_stream.h"
#include "document/map_viewer_data.h"
#include "earth_test_crs.h"
#include "qt_test_support.h"
#include "storage/registry.h"
#include "viewer/earth_settings.h"
#include "viewer/goto_dialog.h"
#include "viewer/map_viewer.h"
#include "viewer/navigation_commands.h"

namespace orvix {
namespace {

constexpr TGeoPoint kParis{2.3522, 48.8566}, kMoscow{37.6173, 55.7558};

// Europe in the demo's projection: metres, kilometres for display.
std::vector<uint8_t> EuropeMap() {
  TMapViewerData document;
  document.CoordinateUnits = 4;
  document.DisplayUnits = 5;
  document.SetLayerCount(1);
  document.Layer(0).Name = "Europe";
  document.Layer(0).Visible = 1;
  document.Layer(0).Extent = {1800000, 5600000, 7400000, 1150000};
  TMemoryStream out;
  document.SaveToStream(out);
  return out.TakeBytes();
}

TViewerStartup EuropeWithSystem(bool Damaged = false) {
  TViewerStartup startup = test::StartupWith(EuropeMap());
  startup.ReadCrs = [Damaged] {
    TMapCrsResource r;
    r.Present = true;
    if (Damaged) r.Problem = "damaged";
    else r.Crs = test::LambertEuropeCrs();
    return r;
  };
  return startup;
}

class MainWindowEarthTest : public ::testing::Test {
protected:
  // Each test starts from the default choices (the test program keeps its
  // settings in a folder of its own).
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QFile::remove(QString::fromStdString(TSettingsRegistry::UserFileFor("OrvixSoft", "OrvixViewer")));
  }
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
  static TFlatPoint OnMap(const TOrvixViewerForm& Form, const TGeoPoint& G) {
    return Form.MapViewer->Earth()->FromGeographic(G).value();
  }
  // The first number of a status text ("Длина = 2493,65 км, ...").
  static double FirstKilometres(const QString& Text) {
    return Text.section(QChar(' '), 2, 2).replace(',', '.').toDouble();
  }
  // Shown, with the first view's animated fit over.
  static void Show(TOrvixViewerForm& Form) {
    Form.resize(900, 700);
    Form.show();
    QTest::qWait(800);
  }
  // Measures from Paris to Moscow in the given mode; the status text after it.
  // The settings come back when the window is shown; the choice follows.
  static QString MeasureParisMoscow(TOrvixViewerForm& Form, int Mode, bool OnPlane = false) {
    Show(Form);
    if (OnPlane) Form.ModeMeasureOnPlane->trigger();
    EXPECT_EQ(Form.MapViewer->MeasureOnPlane, OnPlane);
    Form.MapViewer->SetModeNumber(Mode);
    const auto pixel = [&](const TGeoPoint& G) {
      const TPoint p = Form.MapViewer->FlatToScreen(OnMap(Form, G));
      return QPoint(p.X, p.Y);
    };
    QString shown;
    testing::TInputDriver input(*Form.MapViewer);
    input.Then([&] {
      input.Release(Qt::LeftButton, pixel(kParis));
      input.Move(pixel(kMoscow));
      shown = Form.StatusPanels[1]->text();
      input.Key(Qt::Key_Escape);
    });
    input.Press(Qt::LeftButton, pixel(kParis));
    return shown;
  }
};

TEST_F(MainWindowEarthTest, ThePointerIsShownInTheChosenNotation) {
  TOrvixViewerForm form(EuropeWithSystem());
  ASSERT_TRUE(form.MapViewer->Earth());
  EXPECT_TRUE(form.ViewDegrees->isEnabled());
  const TFlatPoint moscow = OnMap(form, kMoscow);
  const struct {
    QAction* Choice;
    const char* Text;
  } cases[] = {
      {form.ViewDegrees, "55,75580° с. ш.; 37,61730° в. д."},
      {form.ViewDegreesMinutes, "55°45′20,9″ с. ш.; 37°37′02,3″ в. д."},
  };
  for (const auto& c : cases) {
    c.Choice->trigger();
    form.MapViewerCursorPosChange(moscow);
    EXPECT_EQ(form.StatusPanels[0]->text(), QString::fromUtf8(c.Text));
  }
  form.ViewMapUnits->trigger();
  form.MapViewerCursorPosChange({3018839.4684, 3620705.5208});
  EXPECT_EQ(form.StatusPanels[0]->text(), QString::fromUtf8("X = 3018839,468; Y = 3620705,521"));
  // Off the projection's domain the map's own coordinates are shown.
  form.ViewDegrees->trigger();
  form.MapViewerCursorPosChange({1e300, 0});
  EXPECT_TRUE(form.StatusPanels[0]->text().startsWith("X = "));
}

TEST_F(MainWindowEarthTest, DistancesAreGeodesicUnlessThePlaneIsChosen) {
  // The pointer lands on whole pixels of some 3 km.
  {
    TOrvixViewerForm form(EuropeWithSystem());
    const QString text = MeasureParisMoscow(form, 5);
    EXPECT_NEAR(FirstKilometres(text), 2493.65, 10) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("азимут = 58,"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QString::fromUtf8("(на эллипсоиде)"))) << text.toStdString();
  }
  {
    TOrvixViewerForm form(EuropeWithSystem());
    const QString text = MeasureParisMoscow(form, 5, true);
    // The plane of the projection, as before the map knew its system.
    EXPECT_NEAR(FirstKilometres(text), 2412, 10) << text.toStdString();
    EXPECT_FALSE(text.contains(QString::fromUtf8("азимут")));
    EXPECT_TRUE(text.endsWith(QString::fromUtf8("(на плоскости карты)"))) << text.toStdString();
  }
}

TEST_F(MainWindowEarthTest, AreasAreGeodesicToo) {
  TOrvixViewerForm form(EuropeWithSystem());
  const QString text = MeasureParisMoscow(form, 6);
  // A ring of two points: no area, the perimeter twice the geodesic.
  EXPECT_TRUE(text.startsWith(QString::fromUtf8("Площадь = 0,00 кв.км, периметр = "))) << text.toStdString();
  EXPECT_NEAR(text.section(QChar(' '), 6, 6).replace(',', '.').toDouble(), 2 * 2493.65, 20) << text.toStdString();
  EXPECT_TRUE(text.endsWith(QString::fromUtf8("(на эллипсоиде)")));
}

TEST_F(MainWindowEarthTest, GoToTakesDegreesInOneFieldOrTwo) {
  const struct {
    const char* X;
    const char* Y;
  } cases[] = {{"", "55 45 N 37 37 E"}, {"37°37′E", "55°45′N"}, {"37.6167", "55.75"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.X) + " / " + c.Y);
    TOrvixViewerForm form(EuropeWithSystem());
    Show(form);
    bool labelled = false;
    form.Navigation->RunDialog = [&](QDialog& Dialog) {
      auto& go = static_cast<TGoToDialog&>(Dialog);
      for (const QLabel* label : Dialog.findChildren<QLabel*>())
        labelled = labelled || label->text() == QString::fromUtf8("Широта:");
      go.FieldX()->setText(QString::fromUtf8(c.X));
      go.FieldY()->setText(QString::fromUtf8(c.Y));
      go.accept();
      return go.result() == QDialog::Accepted;
    };
    form.MapViewer->CenterOn(OnMap(form, kParis), TZoomMode::zmNone, form.MapViewer->ViewScale());
    form.Navigation->GoToExecute();
    EXPECT_TRUE(labelled);
    const TFlatPoint moscow = OnMap(form, {37 + 37 / 60.0, 55.75});
    QTest::qWait(600);  // the animated move
    const TFlatPoint after = form.MapViewer->GetViewCenter();
    EXPECT_NEAR(after.X, moscow.X, 2 / form.MapViewer->ViewScale());
    EXPECT_NEAR(after.Y, moscow.Y, 2 / form.MapViewer->ViewScale());
  }
}

TEST_F(MainWindowEarthTest, WithoutASystemOrWithADamagedOneTheMapIsAsBefore) {
  for (const bool damaged : {false, true}) {
    TViewerStartup startup = damaged ? EuropeWithSystem(true) : test::StartupWith(EuropeMap());
    TOrvixViewerForm form(startup);
    EXPECT_FALSE(form.MapViewer->Earth());
    EXPECT_FALSE(form.ViewDegrees->isEnabled());
    EXPECT_FALSE(form.ModeMeasureOnPlane->isEnabled());
    form.MapViewerCursorPosChange({3018839.4684, 3620705.5208});
    EXPECT_EQ(form.StatusPanels[0]->text(), QString::fromUtf8("X = 3018839,468; Y = 3620705,521"));
    form.MapViewerMeasureDistance(12340, 2100);
    EXPECT_EQ(form.StatusPanels[1]->text(), QString::fromUtf8("Длина = 12,34 км, последний сегмент = 2,10 км"));
  }
}

}  // namespace
}  // namespace orvix
