// The toolbar set's layout in the registry: one binary value per window class.

#include "base/errors.h"
#include "storage/registry.h"
#include "toolbars/doc_toolbars.h"

namespace orvix {
namespace {

constexpr const char* kNoManagerKey = "\\Software\\OrvixSoft\\OrvixGIS\\5\\Forms\\";

}  // namespace

TToolbarStorage& ToolbarStorage() {
  static TToolbarStorage storage;
  return storage;
}

std::string TDocToolbars::GetRegistryKey() {
  std::string key = ToolbarStorage().ManagerKey;
  if (key.empty()) return kNoManagerKey;
  if (key.back() != '\\') key += '\\';
  return key + "Forms\\";
}

void TDocToolbars::SaveToRegistry() {
  TRegistry* registry = ToolbarStorage().Registry;
  if (FormClassName.empty() || !registry) return;
  try {
    TMemoryStream stream;
    SaveToStream(stream, true);
    const std::string key = GetRegistryKey() + FormClassName;
    try {
      registry->WriteBinary(TRegistryScope::User, key, kToolbarConfigurationValue, stream.Bytes());
    } catch (...) {
      // No partial layout may stay behind.
      registry->DeleteValue(TRegistryScope::User, key, kToolbarConfigurationValue);
    }
  } catch (...) {
    // Leaving the window must not fail over its toolbars.
  }
}

bool TDocToolbars::LoadFromRegistry() {
  TRegistry* registry = ToolbarStorage().Registry;
  if (FormClassName.empty() || !registry) return false;
  try {
    const std::optional<TRegistryBytes> bytes =
        registry->ReadBinary(TRegistryScope::User, GetRegistryKey() + FormClassName, kToolbarConfigurationValue);
    if (!bytes || bytes->empty()) return false;
    TMemoryStream stream(*bytes);
    LoadFromStream(stream);
    return true;
  } catch (...) {
    // A damaged value is as good as none; the entries read so far stay.
    return false;
  }
}

}  // namespace orvix
