#include "viewer/goto_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "viewer/coordinate_input.h"
#include "viewer/texts.h"

namespace orvix {

TGoToDialog::TGoToDialog(bool Degrees, const TFlatPoint& Initial, QWidget* Parent)
    : QDialog(Parent), FDegrees(Degrees), FX(new QLineEdit), FY(new QLineEdit), FError(new QLabel) {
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
  FPoint = TFlatPoint{*x.Value, *y.Value};
  QDialog::accept();
}

}  // namespace orvix
