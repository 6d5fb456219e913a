/*
 * Asks for a point and hands it out only once it is readable and inside the map. On accept, a
 * coordinate pair in either field is tried first, then each field by itself; the result is
 * converted through FToMap if there is one and checked against FExtent. Any failure goes through
 * Refuse, which shows the reason and leaves the dialog open. FPoint is therefore set only on
 * success, in the map's own coordinates.
 */
#include "viewer/goto_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "viewer/coordinate_input.h"
#include "viewer/dialog_frame.h"
#include "viewer/texts.h"

namespace orvix {

TGoToDialog::TGoToDialog(bool degrees, const TFlatPoint& initial, const TFlatRect& extent, QWidget* parent,
                         TGeoToMap toMap)
    : QDialog(parent, kDialogFrame), FDegrees(degrees), FExtent(extent), FToMap(std::move(toMap)),
      FX(new QLineEdit), FY(new QLineEdit), FError(new QLabel) {
  setWindowTitle(QString::fromUtf8(texts::kGoToCaption));
  auto* form = new QFormLayout(this);
  FX->setText(CoordinateText(initial.X));
  FY->setText(CoordinateText(initial.Y));
  form->addRow(FToMap ? QString::fromUtf8(texts::kGoToLongitude) : QStringLiteral("X:"), FX);
  form->addRow(FToMap ? QString::fromUtf8(texts::kGoToLatitude) : QStringLiteral("Y:"), FY);
  if (degrees) form->addRow(new QLabel(QString::fromUtf8(texts::kGoToHintDegreesFormat).arg(QLocale().toString(48.8566))));
  FError->setStyleSheet(QStringLiteral("color: #b00000"));
  FError->setWordWrap(true);
  form->addRow(FError);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8(texts::ButtonOk));
  buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8(texts::ButtonCancel));
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &TGoToDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TGoToDialog::reject);
  // textEdited fires for the user's typing only; the old reason disappears as soon as either field
  // is corrected.
  connect(FX, &QLineEdit::textEdited, FError, &QLabel::clear);
  connect(FY, &QLineEdit::textEdited, FError, &QLabel::clear);
  setMinimumWidth(340);
}

// Both degrees pasted into one field count as the point.
std::optional<TFlatPoint> TGoToDialog::TypedPoint() {
  if (!FDegrees) return std::nullopt;
  // The X field is tried first, so a pair there wins whatever the Y field holds.
  for (const QLineEdit* field : {FX, FY})
    if (const std::optional<TFlatPoint> pair = ParseCoordinatePair(field->text())) return pair;
  return std::nullopt;
}

void TGoToDialog::accept() {
  std::optional<TFlatPoint> point = TypedPoint();
  if (!point) {
    const TCoordinateInput x = ParseCoordinate(FX->text(), TCoordinateAxis::caX, FDegrees);
    const TCoordinateInput y = ParseCoordinate(FY->text(), TCoordinateAxis::caY, FDegrees);
    // If neither field can be read, X is reported first. Refuse returns nothing, so this return
    // just ends accept with the dialog still open.
    if (!x.Value || !y.Value) return Refuse(x.Value ? FY : FX, x.Value ? y.Error : x.Error);
    point = TFlatPoint{*x.Value, *y.Value};
  }
  if (FToMap) {
    point = FToMap(*point);
    // The extent is in map coordinates, so it can be tested only after the conversion. An axis of
    // the map need not match one typed field, hence the general reason.
    if (!point || OutsideAxis(*point)) return Refuse(FX, QString::fromUtf8(texts::kGoToOffMap));
  } else if (const std::optional<TCoordinateAxis> axis = OutsideAxis(*point)) {
    return Refuse(*axis == TCoordinateAxis::caX ? FX : FY, OutsideReason(*axis));
  }
  FPoint = point;
  QDialog::accept();
}

void TGoToDialog::Refuse(QLineEdit* field, const QString& reason) {
  FError->setText(reason);
  field->setFocus();
  field->selectAll();
  adjustSize();  // room for the reason's lines
}

// A point far off the map leaves an empty view whose numbers lose all precision.
std::optional<TCoordinateAxis> TGoToDialog::OutsideAxis(const TFlatPoint& p) const {
  // Written as a negation so that bounds that are not numbers also count as an empty extent, which
  // accepts any point.
  if (!(FExtent.Left < FExtent.Right && FExtent.Bottom < FExtent.Top)) return std::nullopt;
  // The edges belong to the map: X equal to Left or Right is accepted.
  if (p.X < FExtent.Left || p.X > FExtent.Right) return TCoordinateAxis::caX;
  if (p.Y < FExtent.Bottom || p.Y > FExtent.Top) return TCoordinateAxis::caY;
  return std::nullopt;
}

QString TGoToDialog::OutsideReason(TCoordinateAxis axis) const {
  const bool x = axis == TCoordinateAxis::caX;
  return QString::fromUtf8(texts::kGoToOutsideFormat)
      .arg(x ? "X" : "Y", CoordinateText(x ? FExtent.Left : FExtent.Bottom),
           CoordinateText(x ? FExtent.Right : FExtent.Top));
}

QString TGoToDialog::CoordinateText(double value) const {
  QLocale locale;
  // Without group separators 1234567.5 is written with its digits unbroken, followed by the
  // locale's decimal sign and three decimals.
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(value, 'f', FDegrees ? 5 : 3);
}

}  // namespace orvix
