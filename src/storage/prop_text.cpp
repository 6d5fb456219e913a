/*
 * Converts Qt property values to text and back. KindOf classifies a property first, and PropText
 * and SetPropFromText each switch on that kind, so a change to one branch needs its counterpart in
 * the other or stored texts stop loading. Enumerations and sets pass through an int and the keys
 * of the QMetaEnum that EnumOf finds. HeldObject gives callers the object behind a Class property,
 * because such a property has no text of its own.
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

// Writing and parsing share this locale so that they agree on the decimal separator. Without the
// option, 1234.5 could be written with a group separator between 1 and 2.
QLocale NumberLocale() {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale;
}

// Significant digits of the general number format by floating-point type.
int FloatDigits(const QMetaProperty& prop) { return prop.metaType().id() == QMetaType::Float ? 7 : 15; }

// A bool counts as an enumeration but has no QMetaEnum, so EnumText and EnumFromText test for it
// before they call EnumOf.
bool IsBool(const QMetaProperty& prop) { return prop.metaType().id() == QMetaType::Bool; }

// The enumeration of a property; also of one declared in another class, which
// the property's own class does not always resolve.
QMetaEnum EnumOf(const QMetaProperty& prop) {
  // The property's own enumerator wins; the search through the type's meta-object is only the
  // fallback.
  if (const QMetaEnum own = prop.enumerator(); own.isValid()) return own;
  const QMetaObject* meta = prop.metaType().metaObject();
  if (!meta) return {};
  // The type name can carry its scope while indexOfEnumerator expects the bare name, so
  // "A::B::Kind" is cut to "Kind". Without a colon lastIndexOf gives -1, and mid(0) keeps the
  // whole name.
  QByteArray name = prop.metaType().name();
  name = name.mid(name.lastIndexOf(':') + 1);
  const int index = meta->indexOfEnumerator(name.constData());
  return index < 0 ? QMetaEnum() : meta->enumerator(index);
}

// The value of an enumeration or flags property as a plain integer.
int OrdinalValue(const QObject& object, const QMetaProperty& prop) {
  QVariant value = prop.read(&object);
  if (value.convert(QMetaType::fromType<int>())) return value.toInt();
  // Flags types do not always convert; their storage is one int.
  return value.isValid() && value.metaType().sizeOf() == sizeof(int) ? *static_cast<const int*>(value.constData())
                                                                      : 0;
}

// Elements of a set are the keys of single bits.
bool IsElement(int value) { return std::has_single_bit(static_cast<unsigned>(value)); }

// Names come out from the lowest bit up, whatever order the keys are declared in. With a=1, b=2
// and c=4, the value 5 gives "[a,c]" and 0 gives "[]". A set bit without a key is left out, and
// two keys for the same bit are both listed.
QString SetText(const QMetaEnum& metaEnum, int value) {
  QStringList names;
  for (int bit = 0; bit < 32; ++bit) {
    // The shift is done on an unsigned 1 so that bit 31 is reached without overflowing a signed
    // int.
    const int member = static_cast<int>(1u << bit);
    if (!(value & member)) continue;
    // A key that combines several bits never equals a single-bit member, so it is not written; its
    // elements appear one by one instead.
    for (int k = 0; k < metaEnum.keyCount(); ++k)
      if (metaEnum.value(k) == member) names << QString::fromLatin1(metaEnum.key(k));
  }
  return u'[' + names.join(u',') + u']';
}

// Reverses SetText by or-ing together the elements it recognises: with a=1 and c=4, "[a,c]" gives
// 5. Unknown words and keys of combined bits are ignored, and a repeated name changes nothing.
int SetFromText(const QMetaEnum& metaEnum, const QString& text) {
  // The brackets count as delimiters, so the text needs no stripping first and is also accepted
  // without them.
  static const QString delimiters = QStringLiteral(" \t,[]");
  int value = 0;
  const int words = CountWords(text, delimiters);
  for (int n = 1; n <= words; ++n) {
    const QString word = GetWord(n, text, delimiters);
    for (int k = 0; k < metaEnum.keyCount(); ++k)
      if (IsElement(metaEnum.value(k)) && word.compare(QLatin1String(metaEnum.key(k)), Qt::CaseInsensitive) == 0)
        value |= metaEnum.value(k);
  }
  return value;
}

// A value that matches no key gives the empty text. TPropsStorage relies on this: it does not read
// a stored text for such a property.
QString EnumText(const QObject& object, const QMetaProperty& prop) {
  if (IsBool(prop)) return prop.read(&object).toBool() ? QStringLiteral("True") : QStringLiteral("False");
  const char* key = EnumOf(prop).valueToKey(OrdinalValue(object, prop));
  return key ? QString::fromLatin1(key) : QString();
}

// The element named Text ignoring case, searched from the lowest value up.
std::optional<int> EnumFromText(const QMetaProperty& prop, const QString& text) {
  // Only the two words written by EnumText are accepted, in any letter case; "1" or "yes" gives no
  // value, and the property stays as it is.
  if (IsBool(prop)) {
    if (text.compare(u"False", Qt::CaseInsensitive) == 0) return 0;
    if (text.compare(u"True", Qt::CaseInsensitive) == 0) return 1;
    return std::nullopt;
  }
  // Keys are visited in declaration order and the smallest matching value is kept. If "On" is 3
  // and "ON" is 1, the text "on" gives 1.
  const QMetaEnum e = EnumOf(prop);
  std::optional<int> found;
  for (int k = 0; k < e.keyCount(); ++k)
    if (text.compare(QLatin1String(e.key(k)), Qt::CaseInsensitive) == 0 && (!found || e.value(k) < *found))
      found = e.value(k);
  return found;
}

// A plain char is taken as Latin-1, so its byte becomes the character with the same code.
QString CharText(const QVariant& value, int typeId) {
  if (typeId == QMetaType::Char) return QString(QChar::fromLatin1(value.value<char>()));
  return QString(value.value<QChar>());
}

// Unsigned 32-bit properties are parsed apart because their upper half does not fit an int:
// "4000000000" is valid for them but would fail in toInt. The other integer types go through int
// and are then converted to the property's own type.
QVariant IntegerFromText(const QMetaProperty& prop, const QString& text) {
  bool ok = false;
  if (prop.metaType().id() == QMetaType::UInt) {
    const uint value = text.toUInt(&ok);
    return QVariant(ok ? value : 0u);
  }
  const int value = text.toInt(&ok);
  QVariant result(ok ? value : 0);
  // Narrow types take the number only when it fits.
  if (!result.convert(prop.metaType())) return QVariant(prop.metaType());
  return result;
}

}  // namespace

// Enumerations are tested first, because their type ids match none of the cases in the switch. One
// whose keys cannot be found becomes Other and so is skipped, not stored as a bare number.
TPropKind KindOf(const QMetaProperty& prop) {
  if (prop.isEnumType() || (prop.metaType().flags() & QMetaType::IsEnumeration)) {
    const QMetaEnum e = EnumOf(prop);
    if (!e.isValid()) return TPropKind::Other;
    return e.isFlag() ? TPropKind::Set : TPropKind::Enumeration;
  }
  // 64-bit integers have no case here, so they end up as Other and are not stored.
  switch (prop.metaType().id()) {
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
  // This flag covers pointers to classes derived from QObject, whose type ids differ from class to
  // class.
  if (prop.metaType().flags() & QMetaType::PointerToQObject) return TPropKind::Class;
  return TPropKind::Other;
}

QString PropText(const QObject& object, const QMetaProperty& prop) {
  const QVariant value = prop.read(&object);
  switch (KindOf(prop)) {
    case TPropKind::Integer:
      return value.toString();
    case TPropKind::Char:
      return CharText(value, prop.metaType().id());
    case TPropKind::Enumeration:
      return EnumText(object, prop);
    case TPropKind::Float:
      // The digit count hides the binary remainder. A float 0.1 widened to double is about
      // 0.100000001490116, which seven digits show as "0.1".
      return NumberLocale().toString(value.toDouble(), 'g', FloatDigits(prop));
    case TPropKind::String:
      return prop.metaType().id() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray())
                                                           : value.toString();
    case TPropKind::Set:
      return SetText(EnumOf(prop), OrdinalValue(object, prop));
    // A held object gives an empty text here; its content is stored property by property by
    // TPropsStorage.
    case TPropKind::Class:
    case TPropKind::Other:
      break;
  }
  return {};
}

// Each branch hands QMetaProperty::write a variant of the property's type or one that Qt converts
// to it, such as an int for an enumeration or a double for a float.
void SetPropFromText(QObject& object, const QMetaProperty& prop, const QString& text) {
  switch (KindOf(prop)) {
    case TPropKind::Integer:
      prop.write(&object, IntegerFromText(prop, text));
      break;
    case TPropKind::Char: {
      // Only the first character counts, and an empty text stands for code 0.
      const char16_t code = text.isEmpty() ? 0 : text[0].unicode();
      if (prop.metaType().id() == QMetaType::Char)
        prop.write(&object, QVariant::fromValue(static_cast<char>(code)));
      else
        prop.write(&object, QVariant::fromValue(QChar(code)));
      break;
    }
    case TPropKind::Enumeration:
      // With no matching element nothing is written, so the setter does not run.
      if (const auto value = EnumFromText(prop, text))
        prop.write(&object, IsBool(prop) ? QVariant(*value != 0) : QVariant(*value));
      break;
    case TPropKind::Float: {
      bool ok = false;
      const double value = NumberLocale().toDouble(text, &ok);
      if (ok) prop.write(&object, QVariant(value));
      break;
    }
    case TPropKind::String:
      prop.write(&object, prop.metaType().id() == QMetaType::QByteArray ? QVariant(text.toUtf8()) : QVariant(text));
      break;
    case TPropKind::Set:
      // Unlike an enumeration, a set is written in every case: a text without a known element
      // clears it to 0.
      prop.write(&object, QVariant(SetFromText(EnumOf(prop), text)));
      break;
    case TPropKind::Class:
    case TPropKind::Other:
      break;
  }
}

// The kind is checked here, so callers can pass a property of any kind and test only for null.
QObject* HeldObject(const QObject& object, const QMetaProperty& prop) {
  return KindOf(prop) == TPropKind::Class ? prop.read(&object).value<QObject*>() : nullptr;
}

}  // namespace orvix
