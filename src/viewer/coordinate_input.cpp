#include "viewer/coordinate_input.h"

#include <cmath>

#include <QRegularExpression>
#include <QStringList>

#include "viewer/texts.h"

namespace orvix {
namespace {

QString AxisName(TCoordinateAxis Axis) { return Axis == TCoordinateAxis::caX ? "X" : "Y"; }

TCoordinateInput Refuse(const char* Format, TCoordinateAxis Axis) {
  return {std::nullopt, QString::fromUtf8(Format).arg(AxisName(Axis))};
}

std::optional<double> Number(const QString& Token, const QLocale& Locale) {
  // "1,5" is one and a half wherever the comma is the separator, never 15.
  QLocale strict = Locale;
  strict.setNumberOptions(QLocale::RejectGroupSeparator);
  bool ok = false;
  double v = strict.toDouble(Token, &ok);
  if (!ok) v = QLocale::c().toDouble(Token, &ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

const QString& SouthLetters() {
  static const QString letters = QStringLiteral("SsWwЮюЗз");
  return letters;
}
const QString& NorthLetters() {
  static const QString letters = QStringLiteral("NnEeСсВв");
  return letters;
}

bool IsLatitudeLetter(QChar c) { return QStringLiteral("NnSsСсЮю").contains(c); }

// +1 or -1 for a hemisphere letter at either end (removed from Text), 0 for none.
int TakeHemisphere(QString& Text) {
  const QString &south = SouthLetters(), &north = NorthLetters();
  for (const bool atEnd : {true, false}) {
    if (Text.isEmpty()) return 0;
    const QChar c = atEnd ? Text.back() : Text.front();
    const int sign = south.contains(c) ? -1 : north.contains(c) ? 1 : 0;
    if (sign == 0) continue;
    Text = atEnd ? Text.chopped(1).trimmed() : Text.mid(1).trimmed();
    return sign;
  }
  return 0;
}

}  // namespace

std::optional<TFlatPoint> ParseCoordinatePair(const QString& Text, const QLocale& Locale) {
  static const QRegularExpression pair(
      QStringLiteral("^\\s*(.+?[NnSsEeWwСсЮюВвЗз])\\s*[,;]?\\s*(.+[NnSsEeWwСсЮюВвЗз])\\s*$"));
  const QRegularExpressionMatch m = pair.match(Text);
  if (!m.hasMatch()) return std::nullopt;
  const QString first = m.captured(1).trimmed(), second = m.captured(2).trimmed();
  const bool firstIsLatitude = IsLatitudeLetter(first.back());
  if (firstIsLatitude == IsLatitudeLetter(second.back())) return std::nullopt;
  const QString& latitude = firstIsLatitude ? first : second;
  const QString& longitude = firstIsLatitude ? second : first;
  const TCoordinateInput y = ParseCoordinate(latitude, TCoordinateAxis::caY, true, Locale);
  const TCoordinateInput x = ParseCoordinate(longitude, TCoordinateAxis::caX, true, Locale);
  if (!x.Value || !y.Value) return std::nullopt;
  return TFlatPoint{*x.Value, *y.Value};
}

TCoordinateInput ParseCoordinate(const QString& Text, TCoordinateAxis Axis, bool Degrees,
                                 const QLocale& Locale) {
  QString text = Text.trimmed();
  if (text.isEmpty()) return Refuse(texts::GoToEmptyFormat, Axis);
  const auto notNumber = [&] {
    return TCoordinateInput{std::nullopt,
                            QString::fromUtf8(texts::GoToNotNumberFormat).arg(AxisName(Axis), Text.trimmed())};
  };
  if (!Degrees) {
    const std::optional<double> v = Number(text, Locale);
    return v ? TCoordinateInput{v, {}} : notNumber();
  }
  const int hemisphere = TakeHemisphere(text);
  bool negative = false;
  if (text.startsWith('-') || text.startsWith(QChar(0x2212))) {
    negative = true;
    text = text.mid(1);
  } else if (text.startsWith('+')) {
    text = text.mid(1);
  }
  if (hemisphere != 0 && negative) return notNumber();
  static const QRegularExpression marks(QStringLiteral("[°º'′\"″]"));
  const QStringList parts = text.replace(marks, QStringLiteral(" ")).split(' ', Qt::SkipEmptyParts);
  if (parts.isEmpty() || parts.size() > 3) return notNumber();
  double value = 0, unit = 1;
  for (qsizetype i = 0; i < parts.size(); ++i, unit *= 60) {
    const std::optional<double> v = Number(parts[i], Locale);
    if (!v || *v < 0) return notNumber();
    if (i > 0 && *v >= 60) return Refuse(texts::GoToMinutesFormat, Axis);
    value += *v / unit;
  }
  if (negative || hemisphere < 0) value = -value;
  const double limit = Axis == TCoordinateAxis::caX ? 180 : 90;
  if (std::abs(value) > limit)
    return {std::nullopt, QString::fromUtf8(texts::GoToRangeFormat)
                              .arg(AxisName(Axis), QString::number(-limit), QString::number(limit))};
  return {value, {}};
}

}  // namespace orvix
