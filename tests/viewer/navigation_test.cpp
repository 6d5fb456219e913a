// Finding a place by name, going to a coordinate and the scale on screen,
// on the demo map.

#include <string>

#include <QClipboard>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "base/file_stream.h"
#include "document/shape_record.h"
#include "geometry/units.h"
#include "viewer/coordinate_input.h"
#include "viewer/copy_commands.h"
#include "viewer/find_dialog.h"
#include "viewer/goto_dialog.h"
#include "viewer/map_find.h"
#include "viewer/map_marks.h"
#include "viewer/map_scale.h"
#include "viewer/map_viewer.h"
#include "viewer/navigation_commands.h"

namespace orvix {
namespace {

// Paris and Berlin in the demo's coordinates (metres of a conformal conic
// projection for Europe).
constexpr TFlatPoint kParis{3457376.1246, 2491822.4064};
// The go-to test types these same digits as text and compares X with EXPECT_DOUBLE_EQ, so a change
// here has to be made in its strings too.
constexpr TFlatPoint kBerlin{4222874.157, 2861018.308};

// The demo map in a viewer of a known size, fitted.
class DemoNavigation : public ::testing::Test {
protected:
  // The document is loaded and the widget sized before the fit, because the fitted scale depends
  // on both the map's extent and the viewer's size.
  void SetUp() override {
    TFileRegionStream stream(ORVIX_DEMO_MAP);
    FViewer.Document()->LoadFromStream(stream);
    FViewer.resize(640, 480);
    FViewer.show();
    FViewer.ZoomToFullExtent(TZoomMode::zmNone);
  }
  // ViewScale is in pixels per map unit, so the tolerance 1 / ViewScale is one screen pixel in map
  // units: at 0.01 pixels per metre the centre may be 100 m off.
  void ExpectCentredOn(const TFlatPoint& P) {
    const TFlatPoint c = FViewer.GetViewCenter();
    EXPECT_NEAR(c.X, P.X, 1 / FViewer.ViewScale());
    EXPECT_NEAR(c.Y, P.Y, 1 / FViewer.ViewScale());
  }
  QString Caption(const TTextMatch& M) { return FFind.MatchCaption(M); }
  TMapViewer FViewer;
  // Members are built in the order of declaration and destroyed in reverse. FMarks takes FViewer,
  // and FFind takes both, so each has to stay below what it refers to.
  TMapMarks FMarks{FViewer};
  TMapFind FFind{FViewer, FMarks};
};

TEST_F(DemoNavigation, FindsParisAsItIsTypedAndZoomsToIt) {
  TFindDialog dialog(FFind, nullptr);
  // Typed one letter after another, as the user types.
  for (const QChar c : QString::fromUtf8("пар")) dialog.Field()->insert(QString(c));
  // Stops the test on an empty list, since item(0) would then be null and the next line reads
  // through it.
  ASSERT_GT(dialog.List()->count(), 0);
  EXPECT_EQ(dialog.List()->item(0)->text(), QString::fromUtf8("Париж — Города"));
  // Taken before Return is pressed, so that the later comparison shows the dialog zoomed in and
  // did not merely move the view.
  const double fitted = FViewer.ViewScale();
  QTest::keyClick(dialog.Field(), Qt::Key_Return);
  QTest::qWait(600);  // the zoom is animated
  ExpectCentredOn(kParis);
  EXPECT_GT(FViewer.ViewScale(), fitted);
  ASSERT_NE(FMarks.HighlightedObject(), nullptr);
  EXPECT_NEAR(AsPointShape(FMarks.HighlightedObject())->X, kParis.X, 1);
  // The highlight is drawn over the map, and goes after a while.
  const QImage marked = FViewer.viewport()->grab().toImage();
  // Clears the highlight at once instead of waiting for it to expire. The two grabs can then
  // differ only if the highlight was painted in the first.
  FMarks.ClearMarks();
  EXPECT_NE(FViewer.viewport()->grab().toImage(), marked);
}

// The search succeeds first with the layer visible, so the empty result at the end comes from
// hiding it. The queries differ in letter case, which the search ignores, as the lower-case typing
// in the previous test also shows.
TEST_F(DemoNavigation, FindSearchesOnlyVisibleLayers) {
  EXPECT_FALSE(FFind.Find(QString::fromUtf8("ПАРИЖ")).Matches.empty());
  // The label layers of the scale bands come first; the cities are the first layer with objects.
  TMapViewerData& document = *FViewer.Document();
  int cities = 0;
  while (cities < document.LayerCount() && document.Layer(cities).ObjectCount() == 0) ++cities;
  // If no layer had objects, the loop would end at LayerCount, which is not a valid index for the
  // lines below.
  ASSERT_LT(cities, document.LayerCount());
  document.Layer(cities).Visible = 0;
  EXPECT_TRUE(FFind.Find(QString::fromUtf8("париж")).Matches.empty());
}

// Both degrees in one text, told apart by their hemisphere letters.
TEST(CoordinateInput, ReadsAPairOfDegreesInEitherOrder) {
  // The Russian locale makes the comma a decimal sign, so "33,9 S; 18,4 E" needs the semicolon
  // between its parts, while the comma in "37°37′E, 55°45′N" separates them. Whatever the order
  // typed, X comes out as longitude and Y as latitude: 55 45 N gives 55 + 45 / 60 = 55.75 in Y.
  const QLocale russian(QLocale::Russian, QLocale::Russia);
  const struct {
    const char* Text;
    std::optional<TFlatPoint> Point;  // longitude, latitude
  } cases[] = {
      {"55 45 N 37 37 E", TFlatPoint{37 + 37 / 60.0, 55.75}},
      {"37°37′E, 55°45′N", TFlatPoint{37 + 37 / 60.0, 55.75}},
      {"33,9 S; 18,4 E", TFlatPoint{18.4, -33.9}},
      {"55 45 С 37 37 В", TFlatPoint{37 + 37 / 60.0, 55.75}},
      {"48 51 24 N 2 21 W", TFlatPoint{-(2 + 21 / 60.0), 48.856666666666667}},
      {"55 45 N 37 37 N", std::nullopt},  // two latitudes
      {"55 45 N", std::nullopt},
      {"55 45 37 37", std::nullopt},
      {"95 N 37 E", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    const std::optional<TFlatPoint> p = ParseCoordinatePair(QString::fromUtf8(c.Text), russian);
    // Once this holds, both values are present or both absent, so checking p alone is enough
    // before c.Point is read.
    ASSERT_EQ(p.has_value(), c.Point.has_value());
    if (!p) continue;
    EXPECT_NEAR(p->X, c.Point->X, 1e-12);
    EXPECT_NEAR(p->Y, c.Point->Y, 1e-12);
  }
}

// Degrees, minutes and seconds add up as 48 + 51 / 60 + 36 / 3600 = 48.86. W, S and the Russian
// letter for south make the value negative, and a minus sign together with such a letter is
// refused. With the Russian locale both "12,5" and "12.5" are read, with the English one the comma
// is an error.
TEST(CoordinateInput, ReadsNumbersAndDegreesOrSaysWhyNot) {
  const QLocale russian(QLocale::Russian, QLocale::Russia), english(QLocale::English);
  const auto X = TCoordinateAxis::caX, Y = TCoordinateAxis::caY;
  struct TCase {
    const char* Text;
    TCoordinateAxis Axis;
    bool Degrees;
    QLocale Locale;
    std::optional<double> Value;
    const char* ErrorPart;
  } cases[] = {
      {"12,5", X, false, russian, 12.5, nullptr},
      {"12.5", X, false, russian, 12.5, nullptr},
      {"-1e6", Y, false, english, -1e6, nullptr},
      {"1,5", X, false, english, std::nullopt, "1,5"},
      {"abc", X, false, russian, std::nullopt, "«abc» не является числом"},
      {"", Y, false, russian, std::nullopt, "Не задана координата Y"},
      {"48°51'36\"", Y, true, russian, 48.86, nullptr},
      {"48 51 36 N", Y, true, russian, 48.86, nullptr},
      {"48°30,5'", Y, true, russian, 48.508333333333333, nullptr},
      {"2°20' W", X, true, russian, -2.3333333333333333, nullptr},
      {"Ю 33,9", Y, true, russian, -33.9, nullptr},
      {"-12.25", X, true, russian, -12.25, nullptr},
      {"12 61", X, true, russian, std::nullopt, "меньше 60"},
      {"-5 S", Y, true, russian, std::nullopt, "не является числом"},
      {"1 2 3 4", X, true, russian, std::nullopt, "не является числом"},
      {"181", X, true, russian, std::nullopt, "от -180 до 180"},
      {"-90.5", Y, true, russian, std::nullopt, "от -90 до 90"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    const TCoordinateInput r = ParseCoordinate(QString::fromUtf8(c.Text), c.Axis, c.Degrees, c.Locale);
    // ErrorPart is null in the rows that expect a value, so it is read only in the other branch.
    // Only a part of the message is compared, which leaves the rest of the wording free to change.
    if (c.Value) {
      ASSERT_TRUE(r.Value);
      EXPECT_NEAR(*r.Value, *c.Value, 1e-12);
    } else {
      EXPECT_FALSE(r.Value);
      EXPECT_TRUE(r.Error.contains(QString::fromUtf8(c.ErrorPart))) << r.Error.toStdString();
    }
  }
}

// One dialog is accepted twice: first with text that is no number, which has to leave it
// unaccepted with the text quoted in the error, then with Berlin's coordinates.
TEST_F(DemoNavigation, GoToRefusesTextAndCentresOnAGoodPairWithAMarker) {
  QWidget owner;
  TNavigationCommands commands(FViewer, owner);
  bool refused = false;
  // Stands in for showing the dialog modally, and its return value tells the command whether the
  // user confirmed. The cast relies on GoToExecute passing a TGoToDialog.
  commands.RunDialog = [&](QDialog& Dialog) {
    auto& go = static_cast<TGoToDialog&>(Dialog);
    go.FieldX()->setText("abc");
    go.accept();
    refused = go.result() != QDialog::Accepted && go.ErrorLabel()->text().contains("abc");
    go.FieldX()->setText("4222874.157");
    go.FieldY()->setText("2861018.308");
    go.accept();
    return go.result() == QDialog::Accepted;
  };
  // Kept to show that going to a point moves the view without zooming it.
  const double scale = FViewer.ViewScale();
  commands.GoToExecute();
  EXPECT_TRUE(refused);
  QTest::qWait(600);
  ExpectCentredOn(kBerlin);
  EXPECT_DOUBLE_EQ(FViewer.ViewScale(), scale);
  // The marker is read through commands, which was not given the fixture's FMarks.
  ASSERT_TRUE(commands.Marks().MarkedPoint());
  EXPECT_DOUBLE_EQ(commands.Marks().MarkedPoint()->X, kBerlin.X);
}

TEST_F(DemoNavigation, GoToRefusesAPointOffTheMapAndSaysWhichCoordinate) {
  // The limits come from the loaded map, so the rows below depend on the demo map: the first point
  // has to lie inside its extent and the others outside on one axis only.
  const TFlatRect extent = FViewer.FullExtent();
  struct TCase {
    const char* X;
    const char* Y;
    const char* Axis;  // named in the reason, or none when the point is taken
  };
  const TCase cases[] = {
      {"4222874.157", "2861018.308", nullptr},
      {"1e300", "2861018.308", "X"},
      {"-99999999999", "2861018.308", "X"},
      {"4222874.157", "99999999999", "Y"},
  };
  for (const TCase& c : cases) {
    // Each row gets a new dialog, so no result or error text carries over from the row before.
    TGoToDialog go(false, FViewer.GetViewCenter(), extent, nullptr);
    go.FieldX()->setText(c.X);
    go.FieldY()->setText(c.Y);
    go.accept();
    SCOPED_TRACE(std::string(c.X) + " " + c.Y);
    EXPECT_EQ(go.result() == QDialog::Accepted, c.Axis == nullptr);
    EXPECT_EQ(go.Point().has_value(), c.Axis == nullptr);
    if (c.Axis) {
      EXPECT_TRUE(go.ErrorLabel()->text().contains(QStringLiteral("координата ") + c.Axis));
      const QLineEdit* field = c.Axis[0] == 'X' ? go.FieldX() : go.FieldY();
      EXPECT_EQ(field->selectedText(), field->text());  // ready to be typed over
    }
  }
}

// At 1 pixel per metre and 96 dots per inch a pixel covers 1 m of ground and 0.0254 / 96 m of
// screen, hence 96 / 0.0254 = 3779.53. At 100 pixels per degree it covers 1111.11 m, which gives
// about 4,199,475.
TEST(MapScale, DenominatorAndBarForKnownViews) {
  // 96 dots per inch: one pixel is 0.2645833 mm.
  EXPECT_NEAR(*ScaleDenominator(1, muMeter, 96), 3779.5275591, 1e-6);
  EXPECT_NEAR(*ScaleDenominator(100, muDegree, 96), 111111.11111111111 / 100 / 0.0254 * 96, 1e-6);
  // No denominator can be given without a unit, or with a scale or a screen resolution of zero.
  EXPECT_FALSE(ScaleDenominator(1, muNone, 96));
  EXPECT_FALSE(ScaleDenominator(0, muMeter, 96));
  EXPECT_FALSE(ScaleDenominator(1, muMeter, 0));
  // Large denominators are rounded to three significant digits, so 4199475 becomes 4 200 000.
  // Small ones are shown as whole numbers, so 12.345 becomes 12 and not 12.3.
  struct {
    double N;
    const char* Text;
  } texts[] = {{3779.5, "1:3 780"}, {4199475, "1:4 200 000"}, {250, "1:250"}, {12.345, "1:12"}};
  for (const auto& t : texts) EXPECT_EQ(ScaleText(t.N), QString::fromUtf8(t.Text)) << t.Text;

  // The bar may be at most 150 pixels wide and takes a round length that fits. At 10 pixels per
  // degree 150 pixels cover about 1667 km, so 1000 km is chosen, which is 90 pixels. In the last
  // row 50 units at 3 pixels each fill the width exactly.
  struct {
    double ViewScale;
    uint8_t Coordinates, Display;
    double Length;
    int Pixels;
    uint8_t Unit;
  } bars[] = {
      {1, muMeter, muKilometer, 0.1, 100, muKilometer},    // 150 m fit: 100 m
      {10, muDegree, muKilometer, 1000, 90, muKilometer},  // 11.1 km a pixel
      {2, muMeter, muNone, 50, 100, muMeter},              // no display unit: the map's
      {3, muNone, muNone, 50, 150, muNone},
  };
  for (const auto& b : bars) {
    const std::optional<TScaleBar> bar = ChooseScaleBar(b.ViewScale, b.Coordinates, b.Display, 150);
    ASSERT_TRUE(bar);
    EXPECT_NEAR(bar->Length, b.Length, b.Length * 1e-12);
    EXPECT_EQ(bar->Pixels, b.Pixels);
    EXPECT_EQ(bar->Unit, b.Unit);
  }
}

// Where the map's place on the Earth is known, a map unit is as long as the
// ellipsoid says where the scale is taken: a conformal projection's local
// scale factor, or a degree of longitude at 60 N (55.8 km, not 111.1).
TEST(MapScale, AViewAtTheMapsLimitShowsTheLimit) {
  // A scale close to the limit is shown as the limit, from either side: 1,004,000 is 0.4% away and
  // snaps to 1,000,000, while 985,000 is 1.5% away and stays. A limit of 0 means there is none.
  const struct {
    double N, Limit, Shown;
  } cases[] = {{999'000, 1e6, 1e6}, {1'004'000, 1e6, 1e6}, {985'000, 1e6, 985'000}, {24'990, 25'000, 25'000},
               {24'000, 25'000, 24'000}, {999'000, 0, 999'000}};
  for (const auto& c : cases) EXPECT_EQ(RoundedToLimit(c.N, c.Limit), c.Shown) << c.N << " " << c.Limit;
  // Without the snap, three significant digits would leave this as 1:999 000.
  EXPECT_EQ(ScaleText(RoundedToLimit(999'000, 1e6)), QString::fromUtf8("1:1 000 000"));
}

// The last argument is the ground length of one map unit in metres. With 1.03 the denominator
// grows from 3779.53 to 3892.91, and even a map without a unit gets a scale.
TEST(MapScale, TheGroundLengthOfAUnitReplacesTheUnitsTable) {
  EXPECT_NEAR(*ScaleDenominator(1, muMeter, 96, 1.03), 3779.5275591 * 1.03, 1e-6);
  EXPECT_NEAR(*ScaleDenominator(100, muDegree, 96, 55799.47), 55799.47 / 100 / 0.0254 * 96, 1e-6);
  EXPECT_TRUE(ScaleDenominator(1, muNone, 96, 2));
  // A pixel covers 55799.47 / 10 = 5579.9 m, so 150 pixels span about 837 km. The bar takes 500
  // km, which is 89.6 pixels, rounded to 90.
  const std::optional<TScaleBar> bar = ChooseScaleBar(10, muDegree, muDegree, 150, 55799.47);
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->Unit, muKilometer);  // a degree is no length on the ground
  EXPECT_EQ(bar->Length, 500);
  EXPECT_EQ(bar->Pixels, 90);
  EXPECT_FALSE(ChooseScaleBar(10, muDegree, muKilometer, 150, 0));
}

TEST_F(DemoNavigation, StatusShowsTheScaleAndTheBarIsDrawnOnRequest) {
  QWidget owner;
  TNavigationCommands commands(FViewer, owner);
  FViewer.ZoomToScale(TZoomMode::zmNone, FViewer.ViewScale() * 2);
  // The expected text is built from the screen's physical resolution, so the test holds on any
  // monitor.
  const double n = *ScaleDenominator(FViewer.ViewScale(), FViewer.Document()->CoordinateUnits,
                                     FViewer.screen()->physicalDotsPerInch());
  EXPECT_EQ(commands.ScalePanel()->text(), ScaleText(n));
  // Lets pending events run first, so that a late repaint after the zoom is not counted as a
  // change made by the bar.
  QTest::qWait(50);
  const QImage plain = FViewer.viewport()->grab().toImage();
  commands.SetScaleBarVisible(true);
  const QImage barred = FViewer.viewport()->grab().toImage();
  // The bar sits in the bottom-left corner and nowhere else.
  const QRect corner(0, barred.height() - 60, 200, 60);
  int changedInside = 0, changedOutside = 0;
  for (int y = 0; y < barred.height(); ++y)
    for (int x = 0; x < barred.width(); ++x)
      if (plain.pixel(x, y) != barred.pixel(x, y)) ++(corner.contains(x, y) ? changedInside : changedOutside);
  // The lower bound demands a drawn bar rather than a few stray pixels, and the zero below it
  // shows that the rest of the map was left alone.
  EXPECT_GT(changedInside, 200);
  EXPECT_EQ(changedOutside, 0);
}

TEST_F(DemoNavigation, CopiesTheInfoUnderThePointerAndTheVisibleMap) {
  TCopyCommands copy(FViewer);
  // A known text on the clipboard shows that a copy with nothing under the pointer leaves the old
  // contents in place.
  QGuiApplication::clipboard()->setText("before");
  // CopyInfo takes no position, so the real cursor has to be moved. Viewport pixels are turned
  // into global ones for that.
  const auto pointAt = [this](const TPoint& Pixel) {
    QCursor::setPos(FViewer.viewport()->mapToGlobal(QPoint(Pixel.X, Pixel.Y)));
  };
  pointAt({3, 3});  // open sea in the map's corner
  EXPECT_FALSE(copy.CopyInfo());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
  pointAt(FViewer.FlatToScreen(kParis));
  ASSERT_TRUE(copy.CopyInfo());
  EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QString::fromUtf8("Париж")))
      << QGuiApplication::clipboard()->text().toStdString();

  copy.CopyMapImage();
  const QImage image = QGuiApplication::clipboard()->image();
  // The copied image is in device pixels, so on a screen with ratio 2 it is twice the viewport's
  // size each way.
  EXPECT_EQ(image.size(), FViewer.viewport()->size() * FViewer.devicePixelRatioF());
  EXPECT_EQ(image.pixelColor(3, 3), FViewer.viewport()->grab().toImage().pixelColor(3, 3));
}

// Numbers get three decimals and no digit grouping, with a semicolon between them because the
// comma may be the decimal sign. The default locale is shared by the whole process, and this test
// leaves it set to C.
TEST(CopyPosition, InTheUsersNotation) {
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  EXPECT_EQ(TCopyCommands::PositionText({2.3314, -48.8695}), QString::fromUtf8("2,331; -48,870"));
  QLocale::setDefault(QLocale::c());
  EXPECT_EQ(TCopyCommands::PositionText({1234567.5, 0}), QString::fromUtf8("1234567.500; 0.000"));
}

}  // namespace
}  // namespace orvix
