/*
 * Saves and restores the properties named in a list of entries by walking the list once per
 * request. WalkFormProps refreshes the entries, points PropObject and Prefix at each entry's
 * object in turn, and calls StoreProperty or LoadProperty. Those two follow held objects through
 * child storages with a longer prefix. Entries must already have their objects attached, which
 * BindStoredProps does with toObjects set, and StoreSection is used as the caller left it.
 * PropObject and Prefix are overwritten by each walk.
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

// The window is searched at every depth, but only the direct children of the application are
// considered. The first match wins.
QObject* FindComponent(const QObject& window, const QString& name) {
  if (name.isEmpty()) return nullptr;
  auto named = [&](const QObject* object) { return object->objectName().compare(name, Qt::CaseInsensitive) == 0; };
  for (QObject* child : window.findChildren<QObject*>())
    if (named(child)) return child;
  if (const QObject* application = QCoreApplication::instance())
    for (QObject* child : application->children())
      if (named(child)) return child;
  return nullptr;
}

void BindStoredProps(const QObject& window, TStoredProps& list, bool toObjects) {
  // Going backwards, removeAt shifts only entries that were already handled, so no entry is
  // skipped.
  for (qsizetype i = list.size() - 1; i >= 0; --i) {
    TStoredProp& entry = list[i];
    QString component, prop;
    bool keep = SplitPropPath(entry.Text, component, prop);
    if (keep && toObjects) {
      entry.Object = FindComponent(window, component);
      keep = entry.Object != nullptr;
    } else if (keep) {
      // The QPointer is null once its object is destroyed, so entries of deleted objects drop out
      // here.
      keep = entry.Object != nullptr;
      // An entry "Old.Width" whose object is now called "New" becomes "New.Width". If the object
      // has no name, the text becomes empty and the entry stays; WalkFormProps then passes over
      // it.
      if (keep) entry.Text = JoinPropPath(entry.Object->objectName(), prop);
    }
    if (!keep) list.removeAt(i);
  }
}

TPropInfoList::TPropInfoList(const QObject& object, TPropKinds kinds) {
  const QMetaObject* meta = object.metaObject();
  for (int i = 0; i < meta->propertyCount(); ++i) {
    const QMetaProperty prop = meta->property(i);
    if (kinds.testFlag(KindOf(prop))) FProps.push_back(prop);
  }
  // The stable sort keeps properties whose names differ only in case in meta-object order,
  // inherited ones first, and FindProp returns the first of them.
  std::stable_sort(FProps.begin(), FProps.end(), [](const QMetaProperty& a, const QMetaProperty& b) {
    return qstricmp(a.name(), b.name()) < 0;
  });
}

// The pointer refers into this list, so it must not outlive it.
const QMetaProperty* TPropInfoList::FindProp(const QString& name) const {
  for (const QMetaProperty& prop : FProps)
    if (name.compare(QLatin1String(prop.name()), Qt::CaseInsensitive) == 0) return &prop;
  return nullptr;
}

QString TPropsStorage::ReadValue(const QString& section, const QString& name, const QString& fallback) {
  return ReadHandler ? ReadHandler(section, name, fallback) : QString();
}

void TPropsStorage::WriteValue(const QString& section, const QString& name, const QString& text) {
  if (WriteHandler) WriteHandler(section, name, text);
}

// Storing and loading both build their names here, so an override changes the two together.
QString TPropsStorage::ValueName(const QString& propName) const { return Prefix + propName; }

// A derived storage that overrides reading, writing or naming must override this too; otherwise
// held objects are handled by a plain TPropsStorage without those overrides.
std::unique_ptr<TPropsStorage> TPropsStorage::CreateChildStorage() const {
  auto child = std::make_unique<TPropsStorage>();
  child->ReadHandler = ReadHandler;
  child->WriteHandler = WriteHandler;
  return child;
}

std::unique_ptr<TPropsStorage> TPropsStorage::ChildFor(QObject& held, const QMetaProperty& prop) const {
  // The outermost storage has depth 0 and children reach 8. At that depth held objects are no
  // longer followed, which ends the recursion when objects refer to each other in a circle.
  if (FDepth >= kMaxDepth) return nullptr;
  std::unique_ptr<TPropsStorage> child = CreateChildStorage();
  child->PropObject = &held;
  // No separator is added: prefix "List_" and property "Font" give "List_Font", so the held
  // object's Size is stored as "List_FontSize".
  child->Prefix = Prefix + QLatin1String(prop.name());
  child->StoreSection = StoreSection;
  child->FDepth = FDepth + 1;
  return child;
}

// A null property is accepted because FindProp returns null for an unknown name.
void TPropsStorage::StoreProperty(const QMetaProperty* prop) {
  if (!prop || !PropObject || KindOf(*prop) == TPropKind::Other) return;
  if (QObject* held = HeldObject(*PropObject, *prop)) {
    if (const auto child = ChildFor(*held, *prop)) {
      const TPropInfoList props(*held);
      for (int i = 0; i < props.Count(); ++i) child->StoreProperty(&props.Props(i));
    }
  }
  // This also runs for a property that holds an object, which gets an empty text under its own
  // name after its content.
  WriteValue(StoreSection, ValueName(QLatin1String(prop->name())), TrimText(PropText(*PropObject, *prop)));
}

void TPropsStorage::LoadProperty(const QMetaProperty* prop) {
  if (!prop || !PropObject || KindOf(*prop) == TPropKind::Other) return;
  try {
    // Properties of held objects come back through LoadProperty on the child, so each has its own
    // guard and a failure there does not stop its siblings.
    LoadPropertyUnguarded(*prop);
  } catch (const std::exception&) {
    // A value that cannot be read leaves only this property as it was.
  }
}

void TPropsStorage::LoadPropertyUnguarded(const QMetaProperty& prop) {
  const TPropKind kind = KindOf(prop);
  // The current text is passed to the reader as the default, so a reader that returns it for a
  // missing value keeps the property's present value. Strings are read even when empty, because
  // empty is an ordinary value for them.
  QString text = PropText(*PropObject, prop);
  // Only what has a current text is read, so an unnamed value stays as it is.
  if (!text.isEmpty() || kind == TPropKind::String)
    text = TrimText(ReadValue(StoreSection, ValueName(QLatin1String(prop.name())), text));
  else
    text.clear();
  // A held object is never replaced: the pointer stays, and only the properties of the object are
  // loaded.
  if (kind != TPropKind::Class) {
    SetPropFromText(*PropObject, prop, text);
    return;
  }
  if (QObject* held = HeldObject(*PropObject, prop)) {
    if (const auto child = ChildFor(*held, prop)) {
      const TPropInfoList props(*held);
      for (int i = 0; i < props.Count(); ++i) child->LoadProperty(&props.Props(i));
    }
  }
}

void TPropsStorage::StoreFormProps(const QObject& window, TStoredProps& list) { WalkFormProps(window, list, true); }

void TPropsStorage::LoadFormProps(const QObject& window, TStoredProps& list) { WalkFormProps(window, list, false); }

void TPropsStorage::WalkFormProps(const QObject& window, TStoredProps& list, bool store) {
  // This changes the caller's list: entries without a live object are removed and the others take
  // their object's current name, so the names used below are up to date.
  BindStoredProps(window, list, false);
  // The property lists of the distinct objects, by the objects' names.
  std::map<QString, TPropInfoList> lists;
  // try_emplace builds a property list only for a name not yet in the map, so several entries of
  // one object share a single scan of its class.
  for (const TStoredProp& entry : list)
    if (entry.Object) lists.try_emplace(entry.Object->objectName(), *entry.Object);

  for (const TStoredProp& entry : list) {
    QString component, propName;
    // The object is tested again because a setter run for an earlier entry may have destroyed it.
    if (!SplitPropPath(entry.Text, component, propName) || !entry.Object) continue;
    PropObject = entry.Object;
    Prefix = entry.Object->objectName();
    const auto found = lists.find(Prefix);
    if (found == lists.end()) continue;
    // The underscore is added only after the lookup, which needs the bare object name: "Panel"
    // finds the list, then "Panel_" becomes the prefix of "Panel_Width".
    Prefix += u'_';
    const QMetaProperty* prop = found->second.FindProp(propName);
    if (store)
      StoreProperty(prop);
    else
      LoadProperty(prop);
  }
}

}  // namespace orvix
