#include "viewer/goto_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "viewer/coordinate_input.h"
#include "viewer/texts.h"

namespace orvix {

TGoToDialog::TGoToDialog(bool Degrees, const TFlatPoint& Initial, const TFlatRect& Extent, QWidget* Parent)
    : QDialog(Parent), FDegrees(Degrees), FExtent(Extent), FX(new QLineEdit), FY(new QLineEdit),
      FError(new QLabel) {
  setWindowTitle(QString::fromUtf8(texts::GoToCaption));
  auto* form = new QFormLayout(this);
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  FX->setText(locale.toString(Initial.X, 'f', Degrees ? 5 : 3));
  FY->setText(locale.toString(Initial.Y, 'f', Degrees ? 5 : 3));
  form->addRow(QStringLiteral("X:"), FX);
  form->addRow(QStringLiteral("Y:"), FY);
  if (Degrees) form->addRow(new QLabel(QString::fromUtf8(texts::GoToHintDegreesFormat).arg(locale.toString(48.8566))));
  FError->setStyleSheet(QStringLiteral("color: #b00000"));
  FError->setWordWrap(true);
  form->addRow(FError);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8(texts::ButtonOk));
  buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8(texts::ButtonCancel));
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &TGoToDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TGoToDialog::reject);
  connect(FX, &QLineEdit::textEdited, FError, &QLabel::clear);
  connect(FY, &QLineEdit::textEdited, FError, &QLabel::clear);
  setMinimumWidth(340);
}

void TGoToDialog::accept() {
  const TCoordinateInput x = ParseCoordinate(FX->text(), TCoordinateAxis::caX, FDegrees);
  const TCoordinateInput y = ParseCoordinate(FY->text(), TCoordinateAxis::caY, FDegrees);
  if (!x.Value || !y.Value) {
    FError->setText(x.Value ? y.Error : x.Error);
    (x.Value ? FY : FX)->setFocus();
    (x.Value ? FY : FX)->selectAll();
    adjustSize();  // room for the reason's lines
    return;
  }
  const TFlatPoint point{*x.Value, *y.Value};
  if (const QString reason = OutsideReason(point); !reason.isEmpty()) {
    FError->setText(reason);
    adjustSize();
    return;
  }
  FPoint = point;
  QDialog::accept();
}

// A point far off the map leaves an empty view whose numbers lose all precision.
QString TGoToDialog::OutsideReason(const TFlatPoint& P) const {
  if (!(FExtent.Left < FExtent.Right && FExtent.Bottom < FExtent.Top)) return {};
  const bool xOutside = P.X < FExtent.Left || P.X > FExtent.Right;
  if (!xOutside && P.Y >= FExtent.Bottom && P.Y <= FExtent.Top) return {};
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  const auto number = [&](double V) { return locale.toString(V, 'f', FDegrees ? 5 : 3); };
  return QString::fromUtf8(texts::GoToOutsideFormat)
      .arg(xOutside ? "X" : "Y", number(xOutside ? FExtent.Left : FExtent.Bottom),
           number(xOutside ? FExtent.Right : FExtent.Top));
}

}  // namespace orvix
