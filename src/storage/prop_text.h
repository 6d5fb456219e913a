#pragma once
// The text form of a Qt property's value, by the kind of the property, and
// setting a property from such a text.

#include <QFlags>
#include <QMetaProperty>
#include <QString>

class QObject;

namespace orvix {

// Kinds of properties, as far as storing them as text is concerned.
enum class TPropKind : unsigned {
  Integer = 1u << 0,      // 8-, 16- and 32-bit integers
  Char = 1u << 1,         // char, QChar, char16_t
  Enumeration = 1u << 2,  // enumerations and bool
  Float = 1u << 3,        // float and double
  String = 1u << 4,       // QString and QByteArray (UTF-8)
  Set = 1u << 5,          // flags of an enumeration of single bits
  Class = 1u << 6,        // a pointer to a QObject whose own properties are stored
  Other = 1u << 7,        // everything else: never written, never read
};
Q_DECLARE_FLAGS(TPropKinds, TPropKind)
Q_DECLARE_OPERATORS_FOR_FLAGS(TPropKinds)

inline constexpr TPropKinds kAllPropKinds = TPropKinds::fromInt(0xFF);

TPropKind KindOf(const QMetaProperty& prop);

// The untrimmed text of Prop's current value on Object: decimal integers, the
// one character of a character, an element's name ("True", "hsOval"), the
// general format of a number with the user's decimal separator, strings as
// they are, "[a,c]" for sets; empty for objects and other kinds.
QString PropText(const QObject& object, const QMetaProperty& prop);

// Sets Prop of Object from Text as PropText would have written it. Texts that
// fit no element leave enumerations unchanged, and texts that are not numbers
// leave floating-point values unchanged but give 0 for integers. Objects and
// other kinds are not touched.
void SetPropFromText(QObject& object, const QMetaProperty& prop, const QString& text);

// The object a Class property holds (null when none).
QObject* HeldObject(const QObject& object, const QMetaProperty& prop);

}  // namespace orvix
