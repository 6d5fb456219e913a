/*
 * Keeps settings in memory, one sorted map per scope from a normalised key path to its named
 * values, and supplies key splitting and integer conversion. Paths are split and joined again
 * before use, so "A/B" and "\A\\B\" reach the same key. Writes go through Ensure, which creates
 * what is missing, while reads look keys up without creating them. The hierarchy exists only in
 * the path texts, so deleting a key and listing subkeys scan the scope's map. The integer methods
 * rest on the virtual string methods and so work for derived registries too.
 */
#include "storage/registry.h"

#include <algorithm>
#include <charconv>

namespace orvix {

namespace {

std::string JoinKey(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& part : parts) {
    if (!out.empty()) out += '\\';
    out += part;
  }
  return out;
}

// A path that is empty or holds only separators becomes the empty text, which stands for the root.
std::string NormalKey(const std::string& key) { return JoinKey(SplitRegistryKey(key)); }

bool IsDescendant(const std::string& key, const std::string& ancestor) {
  if (ancestor.empty()) return !key.empty();
  // The size test comes first so that the index is in range. The separator test keeps similar
  // names apart: "A\Bc" begins with "A\B", but its character at index 3 is "c", so it is not a
  // descendant.
  return key.size() > ancestor.size() && key.compare(0, ancestor.size(), ancestor) == 0 &&
         key[ancestor.size()] == '\\';
}

}  // namespace

std::vector<std::string> SplitRegistryKey(const std::string& key) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : key) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(std::move(part));
      // A moved-from string has an unspecified value, so it must be cleared before the next part
      // is gathered.
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

std::optional<std::int32_t> TRegistry::ReadInteger(TRegistryScope scope, const std::string& key,
                                                   const std::string& name) const {
  const auto text = ReadString(scope, key, name);
  if (!text || text->empty()) return std::nullopt;
  std::int32_t value = 0;
  const char* first = text->data();
  const char* last = first + text->size();
  const auto [end, error] = std::from_chars(first, last, value);
  // from_chars stops at the first character it cannot use, so "12px" fails the end test, and a
  // number beyond 32 bits sets the error. "-5" is accepted, while "+5" and " 5" are not.
  if (error != std::errc() || end != last) return std::nullopt;
  return value;
}

void TRegistry::WriteInteger(TRegistryScope scope, const std::string& key, const std::string& name,
                             std::int32_t value) {
  WriteString(scope, key, name, std::to_string(value));
}

void TMemoryRegistry::CreateKey(TRegistryScope scope, const std::string& key) { Ensure(scope, key); }

std::map<std::string, TMemoryRegistry::TValue>& TMemoryRegistry::Ensure(TRegistryScope scope,
                                                                      const std::string& key) {
  auto& keys = FScopes[static_cast<int>(scope)];
  // Ancestors are kept as keys of their own so that they exist and list their subkeys.
  const auto parts = SplitRegistryKey(key);
  std::vector<std::string> prefix;
  for (const auto& part : parts) {
    prefix.push_back(part);
    // The subscript inserts an empty entry when the key is missing and leaves existing values
    // alone. "A\B\C" thus ensures "A", "A\B" and "A\B\C".
    keys[JoinKey(prefix)];
  }
  // For the root the loop has nothing to do, and this creates its entry. The reference outlives
  // later insertions, as std::map does not move its nodes.
  return keys[JoinKey(parts)];
}

const TMemoryRegistry::TValue* TMemoryRegistry::Find(TRegistryScope scope, const std::string& key,
                                                     const std::string& name) const {
  const auto& keys = FScopes[static_cast<int>(scope)];
  const auto found = keys.find(NormalKey(key));
  if (found == keys.end()) return nullptr;
  const auto value = found->second.find(name);
  return value == found->second.end() ? nullptr : &value->second;
}

bool TMemoryRegistry::KeyExists(TRegistryScope scope, const std::string& key) const {
  return FScopes[static_cast<int>(scope)].count(NormalKey(key)) > 0;
}

std::optional<std::string> TMemoryRegistry::ReadString(TRegistryScope scope, const std::string& key,
                                                       const std::string& name) const {
  const TValue* value = Find(scope, key, name);
  // A value of the other kind reads as absent, without conversion.
  if (!value || !std::holds_alternative<std::string>(*value)) return std::nullopt;
  return std::get<std::string>(*value);
}

std::optional<TRegistryBytes> TMemoryRegistry::ReadBinary(TRegistryScope scope, const std::string& key,
                                                          const std::string& name) const {
  const TValue* value = Find(scope, key, name);
  if (!value || !std::holds_alternative<TRegistryBytes>(*value)) return std::nullopt;
  return std::get<TRegistryBytes>(*value);
}

void TMemoryRegistry::WriteString(TRegistryScope scope, const std::string& key, const std::string& name,
                                  const std::string& value) {
  // Assignment also replaces a binary value of the same name, so a name holds one kind at a time.
  Ensure(scope, key)[name] = value;
}

void TMemoryRegistry::WriteBinary(TRegistryScope scope, const std::string& key, const std::string& name,
                                  const TRegistryBytes& value) {
  Ensure(scope, key)[name] = value;
}

bool TMemoryRegistry::DeleteValue(TRegistryScope scope, const std::string& key, const std::string& name) {
  auto& keys = FScopes[static_cast<int>(scope)];
  const auto found = keys.find(NormalKey(key));
  return found != keys.end() && found->second.erase(name) > 0;
}

bool TMemoryRegistry::DeleteKey(TRegistryScope scope, const std::string& key) {
  auto& keys = FScopes[static_cast<int>(scope)];
  const std::string normal = NormalKey(key);
  // Refusing the root keeps one call from emptying the whole scope.
  if (normal.empty() || keys.count(normal) == 0) return false;
  // Every entry is tested because a subtree need not be one unbroken range: "A1" sorts between "A"
  // and "A\B".
  std::erase_if(keys, [&](const auto& entry) {
    return entry.first == normal || IsDescendant(entry.first, normal);
  });
  return true;
}

std::vector<std::string> TMemoryRegistry::ValueNames(TRegistryScope scope, const std::string& key) const {
  std::vector<std::string> names;
  const auto& keys = FScopes[static_cast<int>(scope)];
  const auto found = keys.find(NormalKey(key));
  // Names come in the map's sorted order; a missing key gives the same empty list as a key without
  // values.
  if (found != keys.end())
    for (const auto& entry : found->second) names.push_back(entry.first);
  return names;
}

std::vector<std::string> TMemoryRegistry::SubKeyNames(TRegistryScope scope, const std::string& key) const {
  std::vector<std::string> names;
  const std::string normal = NormalKey(key);
  // Direct subkeys have one part more than the key: for "A" the depth is 2, so "A\B" yields "B"
  // and "A\B\C" is skipped. Because Ensure stores ancestors too, "B" is listed even when only
  // "A\B\C" was written.
  const std::size_t depth = SplitRegistryKey(normal).size() + 1;
  for (const auto& entry : FScopes[static_cast<int>(scope)]) {
    if (!IsDescendant(entry.first, normal)) continue;
    const auto parts = SplitRegistryKey(entry.first);
    if (parts.size() == depth) names.push_back(parts.back());
  }
  return names;
}

}  // namespace orvix
