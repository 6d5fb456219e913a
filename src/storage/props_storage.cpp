/*
 * Saves and restores object properties as text through two handlers. A form-level call first
 * renames the list entries after their bound objects, then builds property lists by object name,
 * and last hands each entry's property to the store or load method. That walk sets PropObject and
 * Prefix on the storage itself, so both change during a form-level call. Objects held by a
 * property are followed through child storages, which carry a longer prefix and a greater depth.
 * Entries need their Object set before the walk, for instance by BindStoredProps with ToObjects,
 * since entries without one are dropped.
 */
#include "storage/props_storage.h"

#include "storage/prop_words.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

#include <algorithm>
#include <exception>
#include <map>

namespace orvix {

QObject* FindComponent(const QObject& Window, const QString& Name) {
  if (Name.isEmpty()) return nullptr;
  auto named = [&](const QObject* Object) { return Object->objectName().compare(Name, Qt::CaseInsensitive) == 0; };
  // findChildren searches the whole tree below Window, while the application is searched among its
  // direct children only.
  for (QObject* child : Window.findChildren<QObject*>())
    if (named(child)) return child;
  if (const QObject* application = QCoreApplication::instance())
    for (QObject* child : application->children())
      if (named(child)) return child;
  return nullptr;
}

void BindStoredProps(const QObject& Window, TStoredProps& List, bool ToObjects) {
  // Going backwards keeps the indexes still to be visited valid when removeAt shifts later entries
  // down.
  for (qsizetype i = List.size() - 1; i >= 0; --i) {
    TStoredProp& entry = List[i];
    QString component, prop;
    bool keep = SplitPropPath(entry.Text, component, prop);
    if (keep && ToObjects) {
      entry.Object = FindComponent(Window, component);
      keep = entry.Object != nullptr;
    } else if (keep) {
      // A QPointer becomes null when its object is destroyed, so entries of deleted objects drop
      // out here.
      keep = entry.Object != nullptr;
      if (keep) entry.Text = JoinPropPath(entry.Object->objectName(), prop);
    }
    if (!keep) List.removeAt(i);
  }
}

TPropInfoList::TPropInfoList(const QObject& Object, TPropKinds Kinds) {
  const QMetaObject* meta = Object.metaObject();
  for (int i = 0; i < meta->propertyCount(); ++i) {
    const QMetaProperty prop = meta->property(i);
    if (Kinds.testFlag(KindOf(prop))) FProps.push_back(prop);
  }
  // The order ignores letter case, as FindProp does; the stable sort leaves names that differ only
  // in case in metaobject order, so FindProp returns the earlier one.
  std::stable_sort(FProps.begin(), FProps.end(), [](const QMetaProperty& a, const QMetaProperty& b) {
    return qstricmp(a.name(), b.name()) < 0;
  });
}

// The result points into this list's own vector, so it must not be used after the list is gone.
const QMetaProperty* TPropInfoList::FindProp(const QString& Name) const {
  for (const QMetaProperty& prop : FProps)
    if (Name.compare(QLatin1String(prop.name()), Qt::CaseInsensitive) == 0) return &prop;
  return nullptr;
}

QString TPropsStorage::ReadValue(const QString& Section, const QString& Name, const QString& Default) {
  return ReadHandler ? ReadHandler(Section, Name, Default) : QString();
}

void TPropsStorage::WriteValue(const QString& Section, const QString& Name, const QString& Text) {
  if (WriteHandler) WriteHandler(Section, Name, Text);
}

QString TPropsStorage::ValueName(const QString& PropName) const { return Prefix + PropName; }

// Sets the handlers only; ChildFor fills in object, prefix, section and depth, so an override can
// leave those alone.
std::unique_ptr<TPropsStorage> TPropsStorage::CreateChildStorage() const {
  auto child = std::make_unique<TPropsStorage>();
  child->ReadHandler = ReadHandler;
  child->WriteHandler = WriteHandler;
  return child;
}

std::unique_ptr<TPropsStorage> TPropsStorage::ChildFor(QObject& Held, const QMetaProperty& Prop) const {
  // A storage made directly has depth 0, so children reach depth 8 at most. There a held object
  // gets no child, though StoreProperty still writes the property's own text.
  if (FDepth >= MaxDepth) return nullptr;
  std::unique_ptr<TPropsStorage> child = CreateChildStorage();
  child->PropObject = &Held;
  child->Prefix = Prefix + QLatin1String(Prop.name());
  child->StoreSection = StoreSection;
  child->FDepth = FDepth + 1;
  return child;
}

void TPropsStorage::StoreProperty(const QMetaProperty* Prop) {
  if (!Prop || !PropObject || KindOf(*Prop) == TPropKind::Other) return;
  if (QObject* held = HeldObject(*PropObject, *Prop)) {
    if (const auto child = ChildFor(*held, *Prop)) {
      const TPropInfoList props(*held);
      for (int i = 0; i < props.Count(); ++i) child->StoreProperty(&props.Props(i));
    }
  }
  WriteValue(StoreSection, ValueName(QLatin1String(Prop->name())), TrimText(PropText(*PropObject, *Prop)));
}

void TPropsStorage::LoadProperty(const QMetaProperty* Prop) {
  if (!Prop || !PropObject || KindOf(*Prop) == TPropKind::Other) return;
  // Nested properties pass through the child's own LoadProperty, so an unreadable one does not
  // stop its siblings either.
  try {
    LoadPropertyUnguarded(*Prop);
  } catch (const std::exception&) {
    // A value that cannot be read leaves only this property as it was.
  }
}

void TPropsStorage::LoadPropertyUnguarded(const QMetaProperty& Prop) {
  const TPropKind kind = KindOf(Prop);
  QString text = PropText(*PropObject, Prop);
  // Only what has a current text is read, so an unnamed value stays as it is.
  if (!text.isEmpty() || kind == TPropKind::String)
    text = TrimText(ReadValue(StoreSection, ValueName(QLatin1String(Prop.name())), text));
  else
    text.clear();
  if (kind != TPropKind::Class) {
    SetPropFromText(*PropObject, Prop, text);
    return;
  }
  // An object property is not replaced from text; the object it already holds has its properties
  // loaded in place.
  if (QObject* held = HeldObject(*PropObject, Prop)) {
    if (const auto child = ChildFor(*held, Prop)) {
      const TPropInfoList props(*held);
      for (int i = 0; i < props.Count(); ++i) child->LoadProperty(&props.Props(i));
    }
  }
}

void TPropsStorage::StoreFormProps(const QObject& Window, TStoredProps& List) { WalkFormProps(Window, List, true); }

void TPropsStorage::LoadFormProps(const QObject& Window, TStoredProps& List) { WalkFormProps(Window, List, false); }

void TPropsStorage::WalkFormProps(const QObject& Window, TStoredProps& List, bool Store) {
  BindStoredProps(Window, List, false);
  // The property lists of the distinct objects, by the objects' names.
  std::map<QString, TPropInfoList> lists;
  for (const TStoredProp& entry : List)
    if (entry.Object) lists.try_emplace(entry.Object->objectName(), *entry.Object);

  for (const TStoredProp& entry : List) {
    QString component, propName;
    // An object without a name gets an empty entry text in the rebinding, so the split fails and
    // the entry is passed over.
    if (!SplitPropPath(entry.Text, component, propName) || !entry.Object) continue;
    PropObject = entry.Object;
    Prefix = entry.Object->objectName();
    const auto found = lists.find(Prefix);
    if (found == lists.end()) continue;
    // The lookup above needs the bare object name, so the underscore may be added only after it.
    Prefix += u'_';
    // An unknown property gives null, on which StoreProperty and LoadProperty return at once.
    const QMetaProperty* prop = found->second.FindProp(propName);
    if (Store)
      StoreProperty(prop);
    else
      LoadProperty(prop);
  }
}

}  // namespace orvix
