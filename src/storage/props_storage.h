#pragma once
// Saving and restoring chosen properties of a window's objects as named text
// values, through a reader and a writer the caller supplies. The chosen
// properties are entries "Component.Property"; the value of property P of
// object C is named "C_P", and property Q of an object held by P "C_PQ".

#include "storage/prop_text.h"

#include <QList>
#include <QMetaProperty>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace orvix {

// One chosen property and the object it names, once bound.
struct TStoredProp {
  QString Text;
  QPointer<QObject> Object;
};
using TStoredProps = QList<TStoredProp>;

// The object of Window (Window itself excluded) whose name is Name ignoring
// letter case, else such an object of the application itself (application-wide
// objects such as the hint manager); null when there is none.
QObject* FindComponent(const QObject& window, const QString& name);

// Walking from the last entry to the first: drops entries that are not
// "Component.Property"; with ToObjects, attaches the named object of Window
// (dropping the entry when there is none); otherwise renames each entry after
// its attached object's current name, dropping entries without one.
void BindStoredProps(const QObject& window, TStoredProps& list, bool toObjects);

// The properties of one object's class of the given kinds, sorted by name.
class TPropInfoList {
public:
  explicit TPropInfoList(const QObject& object, TPropKinds kinds = kAllPropKinds);
  int Count() const { return static_cast<int>(FProps.size()); }
  const QMetaProperty& Props(int index) const { return FProps.at(static_cast<std::size_t>(index)); }
  // The first property whose name equals Name ignoring letter case, or null.
  const QMetaProperty* FindProp(const QString& name) const;

private:
  std::vector<QMetaProperty> FProps;
};

// (Section, ValueName, Default) gives a text.
using TReadHandler = std::function<QString(const QString&, const QString&, const QString&)>;
// (Section, ValueName, Text).
using TWriteHandler = std::function<void(const QString&, const QString&, const QString&)>;

// Stores and loads properties of PropObject as values named Prefix + the
// property's name, in StoreSection.
class TPropsStorage {
public:
  virtual ~TPropsStorage() = default;

  QObject* PropObject = nullptr;
  QString Prefix;
  QString StoreSection;
  TReadHandler ReadHandler;
  TWriteHandler WriteHandler;

  // The reader's text; the empty text when there is no reader.
  virtual QString ReadValue(const QString& section, const QString& name, const QString& fallback);
  virtual void WriteValue(const QString& section, const QString& name, const QString& text);
  virtual QString ValueName(const QString& propName) const;
  // A storage with the same reader and writer.
  virtual std::unique_ptr<TPropsStorage> CreateChildStorage() const;

  // Writes the trimmed text of the property's value (an object's properties
  // first, through a child storage). Failures of the writer propagate.
  void StoreProperty(const QMetaProperty* prop);
  // Sets the property from its stored text; the current value is the default,
  // and empty non-string values are not read at all. Every failure is
  // swallowed, so that only this property is skipped.
  void LoadProperty(const QMetaProperty* prop);

  // Rebinds List to Window's objects, then stores (loads) each entry's
  // property. StoreFormProps stops at the first failure, which propagates.
  void StoreFormProps(const QObject& window, TStoredProps& list);
  void LoadFormProps(const QObject& window, TStoredProps& list);

private:
  // Objects holding objects are followed this deep; property graphs can loop.
  static constexpr int kMaxDepth = 8;

  std::unique_ptr<TPropsStorage> ChildFor(QObject& held, const QMetaProperty& prop) const;
  void LoadPropertyUnguarded(const QMetaProperty& prop);
  void WalkFormProps(const QObject& window, TStoredProps& list, bool store);

  int FDepth = 0;
};

}  // namespace orvix
