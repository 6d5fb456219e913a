/*
 * Turns typed coordinates into numbers, or into a message for the user. ParseCoordinate strips a
 * hemisphere letter or sign, cuts the rest into at most three parts, reads each with Number and
 * sums them up. ParseCoordinatePair only splits its text in two and sends both halves through
 * ParseCoordinate, so the same limits apply. Bad input is reported by an empty value, not by an
 * exception.
 */
#include "viewer/coordinate_input.h"

#include <cmath>

#include <QRegularExpression>
#include <QStringList>

#include "viewer/texts.h"

namespace orvix {
namespace {

QString AxisName(TCoordinateAxis axis) { return axis == TCoordinateAxis::caX ? "X" : "Y"; }

TCoordinateInput Refuse(const char* format, TCoordinateAxis axis) {
  return {std::nullopt, QString::fromUtf8(format).arg(AxisName(axis))};
}

std::optional<double> Number(const QString& token, const QLocale& locale) {
  // "1,5" is one and a half wherever the comma is the separator, never 15.
  QLocale strict = locale;
  // Where the point groups digits, as in German, "1.5" is refused here and then read as one and a
  // half by the C locale below.
  strict.setNumberOptions(QLocale::RejectGroupSeparator);
  bool ok = false;
  double v = strict.toDouble(token, &ok);
  if (!ok) v = QLocale::c().toDouble(token, &ok);
  // QLocale also accepts "inf" and "nan", which would slip past or upset the later comparisons.
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Holds the west letters too: each letter here, Latin or Cyrillic, makes the value negative. The
// Latin S is south, but the Cyrillic С belongs to the north set.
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
int TakeHemisphere(QString& text) {
  const QString &south = SouthLetters(), &north = NorthLetters();
  // The end is tried first and only one letter is taken: "N 55 N" leaves "N 55", which then fails
  // as a number.
  for (const bool atEnd : {true, false}) {
    if (text.isEmpty()) return 0;
    const QChar c = atEnd ? text.back() : text.front();
    const int sign = south.contains(c) ? -1 : north.contains(c) ? 1 : 0;
    if (sign == 0) continue;
    text = atEnd ? text.chopped(1).trimmed() : text.mid(1).trimmed();
    return sign;
  }
  return 0;
}

}  // namespace

std::optional<TFlatPoint> ParseCoordinatePair(const QString& text, const QLocale& locale) {
  // The first group is lazy and stops at the earliest letter that still leaves a valid second
  // half: "55 45 N 37 37 E" gives "55 45 N" and "37 37 E".
  static const QRegularExpression pair(
      QStringLiteral("^\\s*(.+?[NnSsEeWwСсЮюВвЗз])\\s*[,;]?\\s*(.+[NnSsEeWwСсЮюВвЗз])\\s*$"));
  const QRegularExpressionMatch m = pair.match(text);
  if (!m.hasMatch()) return std::nullopt;
  const QString first = m.captured(1).trimmed(), second = m.captured(2).trimmed();
  const bool firstIsLatitude = IsLatitudeLetter(first.back());
  // Two latitudes or two longitudes, such as "10 N 20 S", make no point.
  if (firstIsLatitude == IsLatitudeLetter(second.back())) return std::nullopt;
  const QString& latitude = firstIsLatitude ? first : second;
  const QString& longitude = firstIsLatitude ? second : first;
  const TCoordinateInput y = ParseCoordinate(latitude, TCoordinateAxis::caY, true, locale);
  const TCoordinateInput x = ParseCoordinate(longitude, TCoordinateAxis::caX, true, locale);
  if (!x.Value || !y.Value) return std::nullopt;
  return TFlatPoint{*x.Value, *y.Value};
}

TCoordinateInput ParseCoordinate(const QString& input, TCoordinateAxis axis, bool degrees,
                                 const QLocale& locale) {
  QString text = input.trimmed();
  if (text.isEmpty()) return Refuse(texts::kGoToEmptyFormat, axis);
  // Quotes the input as typed, because text has been cut and altered by the time most failures
  // show up.
  const auto notNumber = [&] {
    return TCoordinateInput{std::nullopt,
                            QString::fromUtf8(texts::kGoToNotNumberFormat).arg(AxisName(axis), input.trimmed())};
  };
  // Plain coordinates are a single number, with no letters, parts or range limit.
  if (!degrees) {
    const std::optional<double> v = Number(text, locale);
    return v ? TCoordinateInput{v, {}} : notNumber();
  }
  const int hemisphere = TakeHemisphere(text);
  bool negative = false;
  // The sign is taken off first and applied to the finished sum, so "-10 30" gives -10.5 and not
  // -9.5. U+2212 is the typographic minus.
  if (text.startsWith('-') || text.startsWith(QChar(0x2212))) {
    negative = true;
    text = text.mid(1);
  } else if (text.startsWith('+')) {
    text = text.mid(1);
  }
  // A minus together with a letter is ambiguous and refused; a plus is allowed, so "+10 S" gives
  // -10.
  if (hemisphere != 0 && negative) return notNumber();
  static const QRegularExpression marks(QStringLiteral("[°º'′\"″]"));
  const QStringList parts = text.replace(marks, QStringLiteral(" ")).split(' ', Qt::SkipEmptyParts);
  if (parts.isEmpty() || parts.size() > 3) return notNumber();
  double value = 0, unit = 1;
  // The unit grows 1, 60, 3600: "55 45 30" becomes 55 + 0.75 + 0.00833, about 55.7583.
  for (qsizetype i = 0; i < parts.size(); ++i, unit *= 60) {
    const std::optional<double> v = Number(parts[i], locale);
    if (!v || *v < 0) return notNumber();
    if (i > 0 && *v >= 60) return Refuse(texts::kGoToMinutesFormat, axis);
    value += *v / unit;
  }
  if (negative || hemisphere < 0) value = -value;
  const double limit = axis == TCoordinateAxis::caX ? 180 : 90;
  // Checked on the sum, so a latitude of "90" passes but "90 0 1" does not.
  if (std::abs(value) > limit)
    return {std::nullopt, QString::fromUtf8(texts::kGoToRangeFormat)
                              .arg(AxisName(axis), QString::number(-limit), QString::number(limit))};
  return {value, {}};
}

}  // namespace orvix
