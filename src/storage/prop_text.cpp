/*
 * Translates property values to text and back through Qt's meta-object system. KindOf sorts a
 * property into a kind by its meta type, and both PropText and SetPropFromText branch on that
 * kind, so a type added there needs a matching case in each direction. Enumerations and sets
 * travel by key name, numbers by the default locale, byte arrays as UTF-8. Pointers to objects
 * have no text; HeldObject hands out the object instead, so that a caller can visit its
 * properties.
 */
#include "storage/prop_text.h"

#include "storage/prop_words.h"

#include <QLocale>
#include <QMetaEnum>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <bit>
#include <optional>

namespace orvix {

namespace {

QLocale NumberLocale() {
  // A default-constructed QLocale follows the application's default locale. Without the option
  // below, 1234.5 could be written with a group separator, as in "1,234.5".
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale;
}

// Significant digits of the general number format by floating-point type.
int FloatDigits(const QMetaProperty& Prop) { return Prop.metaType().id() == QMetaType::Float ? 7 : 15; }

bool IsBool(const QMetaProperty& Prop) { return Prop.metaType().id() == QMetaType::Bool; }

// The enumeration of a property; also of one declared in another class, which
// the property's own class does not always resolve.
QMetaEnum EnumOf(const QMetaProperty& Prop) {
  if (const QMetaEnum own = Prop.enumerator(); own.isValid()) return own;
  const QMetaObject* meta = Prop.metaType().metaObject();
  if (!meta) return {};
  QByteArray name = Prop.metaType().name();
  // The enumerator lookup wants the bare name, so "Shape::Kind" is cut to "Kind". Without a colon
  // lastIndexOf gives -1 and the whole name is kept.
  name = name.mid(name.lastIndexOf(':') + 1);
  const int index = meta->indexOfEnumerator(name.constData());
  return index < 0 ? QMetaEnum() : meta->enumerator(index);
}

// The value of an enumeration or flags property as a plain integer.
int OrdinalValue(const QObject& Object, const QMetaProperty& Prop) {
  QVariant value = Prop.read(&Object);
  if (value.convert(QMetaType::fromType<int>())) return value.toInt();
  // Flags types do not always convert; their storage is one int.
  return value.isValid() && value.metaType().sizeOf() == sizeof(int) ? *static_cast<const int*>(value.constData())
                                                                      : 0;
}

// Elements of a set are the keys of single bits.
bool IsElement(int Value) { return std::has_single_bit(static_cast<unsigned>(Value)); }

QString SetText(const QMetaEnum& Enum, int Value) {
  QStringList names;
  for (int bit = 0; bit < 32; ++bit) {
    // The shift is unsigned because bit 31 does not fit a positive int; the cast then gives the
    // negative value that a key for that bit would have.
    const int member = static_cast<int>(1u << bit);
    if (!(Value & member)) continue;
    for (int k = 0; k < Enum.keyCount(); ++k)
      if (Enum.value(k) == member) names << QString::fromLatin1(Enum.key(k));
  }
  // Names appear in the order of their bits, not of their declaration: value 5 with a = 1, b = 2
  // and c = 4 gives "[a,c]". Bits without a key leave no trace in the text, and a value of 0 gives
  // "[]".
  return u'[' + names.join(u',') + u']';
}

int SetFromText(const QMetaEnum& Enum, const QString& Text) {
  // The brackets count as delimiters, so the text written by SetText splits into bare names. Words
  // that match no single-bit key are skipped, and keys standing for zero or for several bits are
  // not accepted.
  static const QString delimiters = QStringLiteral(" \t,[]");
  int value = 0;
  const int words = CountWords(Text, delimiters);
  for (int n = 1; n <= words; ++n) {
    const QString word = GetWord(n, Text, delimiters);
    for (int k = 0; k < Enum.keyCount(); ++k)
      if (IsElement(Enum.value(k)) && word.compare(QLatin1String(Enum.key(k)), Qt::CaseInsensitive) == 0)
        value |= Enum.value(k);
  }
  return value;
}

QString EnumText(const QObject& Object, const QMetaProperty& Prop) {
  if (IsBool(Prop)) return Prop.read(&Object).toBool() ? QStringLiteral("True") : QStringLiteral("False");
  // A value without a key yields a null pointer and so an empty text, which matches no element
  // when read back and leaves the property as it was.
  const char* key = EnumOf(Prop).valueToKey(OrdinalValue(Object, Prop));
  return key ? QString::fromLatin1(key) : QString();
}

// The element named Text ignoring case, searched from the lowest value up.
std::optional<int> EnumFromText(const QMetaProperty& Prop, const QString& Text) {
  // A bool has no QMetaEnum to search, so its two names are handled here.
  if (IsBool(Prop)) {
    if (Text.compare(u"False", Qt::CaseInsensitive) == 0) return 0;
    if (Text.compare(u"True", Qt::CaseInsensitive) == 0) return 1;
    return std::nullopt;
  }
  const QMetaEnum e = EnumOf(Prop);
  // Keys are visited in index order and the smallest match is kept, which settles names differing
  // only in case: with Red = 4 and RED = 2, the text "red" gives 2.
  std::optional<int> found;
  for (int k = 0; k < e.keyCount(); ++k)
    if (Text.compare(QLatin1String(e.key(k)), Qt::CaseInsensitive) == 0 && (!found || e.value(k) < *found))
      found = e.value(k);
  return found;
}

QString CharText(const QVariant& Value, int TypeId) {
  // A plain char is taken as Latin-1, so the byte 0xE9 becomes U+00E9; SetPropFromText reverses
  // this by keeping the low byte.
  if (TypeId == QMetaType::Char) return QString(QChar::fromLatin1(Value.value<char>()));
  return QString(Value.value<QChar>());
}

QVariant IntegerFromText(const QMetaProperty& Prop, const QString& Text) {
  bool ok = false;
  // Unsigned values are parsed separately because the upper half of their range, such as
  // 4000000000, does not fit the int used below.
  if (Prop.metaType().id() == QMetaType::UInt) {
    const uint value = Text.toUInt(&ok);
    return QVariant(ok ? value : 0u);
  }
  const int value = Text.toInt(&ok);
  QVariant result(ok ? value : 0);
  // Narrow types take the number only when it fits.
  if (!result.convert(Prop.metaType())) return QVariant(Prop.metaType());
  return result;
}

}  // namespace

TPropKind KindOf(const QMetaProperty& Prop) {
  // The second test catches enumerations that the property's own class does not report as such,
  // for instance ones declared elsewhere.
  if (Prop.isEnumType() || (Prop.metaType().flags() & QMetaType::IsEnumeration)) {
    const QMetaEnum e = EnumOf(Prop);
    // Without key names there is nothing to write, so such a property is left out of storage
    // altogether.
    if (!e.isValid()) return TPropKind::Other;
    return e.isFlag() ? TPropKind::Set : TPropKind::Enumeration;
  }
  switch (Prop.metaType().id()) {
    case QMetaType::Bool:
      return TPropKind::Enumeration;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
      return TPropKind::Integer;
    case QMetaType::Char:
    case QMetaType::QChar:
    case QMetaType::Char16:
      return TPropKind::Char;
    case QMetaType::Float:
    case QMetaType::Double:
      return TPropKind::Float;
    case QMetaType::QString:
    case QMetaType::QByteArray:
      return TPropKind::String;
    default:
      break;
  }
  // Pointer types get their ids at run time and cannot be listed in the switch, so they are
  // recognised by this flag.
  if (Prop.metaType().flags() & QMetaType::PointerToQObject) return TPropKind::Class;
  return TPropKind::Other;
}

QString PropText(const QObject& Object, const QMetaProperty& Prop) {
  const QVariant value = Prop.read(&Object);
  switch (KindOf(Prop)) {
    case TPropKind::Integer:
      return value.toString();
    case TPropKind::Char:
      return CharText(value, Prop.metaType().id());
    case TPropKind::Enumeration:
      return EnumText(Object, Prop);
    case TPropKind::Float:
      // A float is limited to 7 digits, so 0.1f is written as 0.1; with 15 digits its rounding
      // error would show as 0.100000001490116.
      return NumberLocale().toString(value.toDouble(), 'g', FloatDigits(Prop));
    case TPropKind::String:
      return Prop.metaType().id() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray())
                                                           : value.toString();
    case TPropKind::Set:
      return SetText(EnumOf(Prop), OrdinalValue(Object, Prop));
    case TPropKind::Class:
    case TPropKind::Other:
      break;
  }
  return {};
}

void SetPropFromText(QObject& Object, const QMetaProperty& Prop, const QString& Text) {
  switch (KindOf(Prop)) {
    case TPropKind::Integer:
      Prop.write(&Object, IntegerFromText(Prop, Text));
      break;
    case TPropKind::Char: {
      // An empty text stands for the character with code 0, and of a longer one only the first
      // UTF-16 unit is used.
      const char16_t code = Text.isEmpty() ? 0 : Text[0].unicode();
      if (Prop.metaType().id() == QMetaType::Char)
        Prop.write(&Object, QVariant::fromValue(static_cast<char>(code)));
      else
        Prop.write(&Object, QVariant::fromValue(QChar(code)));
      break;
    }
    case TPropKind::Enumeration:
      // An empty optional means no element matched and nothing is written. A found value of 0
      // still counts, since the test is for presence, not for a nonzero value.
      if (const auto value = EnumFromText(Prop, Text))
        Prop.write(&Object, IsBool(Prop) ? QVariant(*value != 0) : QVariant(*value));
      break;
    case TPropKind::Float: {
      bool ok = false;
      // This must be the locale settings PropText writes with, or a text such as "1,5" would not
      // come back as 1.5. A text saved under one decimal separator therefore depends on reading
      // under the same one.
      const double value = NumberLocale().toDouble(Text, &ok);
      if (ok) Prop.write(&Object, QVariant(value));
      break;
    }
    case TPropKind::String:
      Prop.write(&Object, Prop.metaType().id() == QMetaType::QByteArray ? QVariant(Text.toUtf8()) : QVariant(Text));
      break;
    case TPropKind::Set:
      // Unlike an enumeration, a set is written even if no name matched, and is then cleared to 0.
      Prop.write(&Object, QVariant(SetFromText(EnumOf(Prop), Text)));
      break;
    case TPropKind::Class:
    case TPropKind::Other:
      break;
  }
}

QObject* HeldObject(const QObject& Object, const QMetaProperty& Prop) {
  // The kind is checked first, so other properties give null without being read. The pointer is
  // only passed on, and ownership stays where it was.
  return KindOf(Prop) == TPropKind::Class ? Prop.read(&Object).value<QObject*>() : nullptr;
}

}  // namespace orvix
