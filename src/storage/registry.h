#pragma once

#include "base/errors.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class QSettings;

namespace orvix {

// Which branch of the settings a value lives in: the user's own values or the
// machine-wide defaults an administrator may provide.
enum class TRegistryScope { User, System };

// A value could not be stored (read-only or damaged settings file, full disk).
class ERegistryError : public EOrvixError {
public:
  using EOrvixError::EOrvixError;
};

using TRegistryBytes = std::vector<std::uint8_t>;

// Hierarchical settings store in the manner of a system registry: keys are
// paths such as "Software\OrvixSoft\OrvixViewer", each holding named string or
// binary values; the empty name is the key's default value. Strings are UTF-8.
// Key and value names are compared exactly as written.
class TRegistry {
public:
  virtual ~TRegistry() = default;

  // True when the key holds a value or a subkey (or was created explicitly).
  virtual bool KeyExists(TRegistryScope scope, const std::string& key) const = 0;
  virtual std::optional<std::string> ReadString(TRegistryScope scope, const std::string& key,
                                                const std::string& name) const = 0;
  virtual std::optional<TRegistryBytes> ReadBinary(TRegistryScope scope, const std::string& key,
                                                   const std::string& name) const = 0;
  // Writes reach the store before returning; a failure throws ERegistryError.
  virtual void WriteString(TRegistryScope scope, const std::string& key, const std::string& name,
                           const std::string& value) = 0;
  virtual void WriteBinary(TRegistryScope scope, const std::string& key, const std::string& name,
                           const TRegistryBytes& value) = 0;
  // Returns false when there was no such value.
  virtual bool DeleteValue(TRegistryScope scope, const std::string& key, const std::string& name) = 0;
  // Removes the key with all its values and subkeys; false when it did not exist.
  virtual bool DeleteKey(TRegistryScope scope, const std::string& key) = 0;
  virtual std::vector<std::string> ValueNames(TRegistryScope scope, const std::string& key) const = 0;
  virtual std::vector<std::string> SubKeyNames(TRegistryScope scope, const std::string& key) const = 0;

  // Integers are stored as decimal text; a value that is not a 32-bit decimal
  // number reads as absent.
  std::optional<std::int32_t> ReadInteger(TRegistryScope scope, const std::string& key,
                                          const std::string& name) const;
  void WriteInteger(TRegistryScope scope, const std::string& key, const std::string& name,
                    std::int32_t value);

  // Makes writes held back so far reach the store; a failure throws
  // ERegistryError. Stores that write at once have nothing to do.
  virtual void Flush() {}
};

// Splits a key path at "\" or "/" and drops empty parts, so "\A\\B/" is A, B.
std::vector<std::string> SplitRegistryKey(const std::string& key);

// Registry kept in memory: for tests and for runs that must not touch the disk.
class TMemoryRegistry : public TRegistry {
public:
  // Makes an empty key exist (keys otherwise appear with their first value).
  void CreateKey(TRegistryScope scope, const std::string& key);

  bool KeyExists(TRegistryScope scope, const std::string& key) const override;
  std::optional<std::string> ReadString(TRegistryScope scope, const std::string& key,
                                        const std::string& name) const override;
  std::optional<TRegistryBytes> ReadBinary(TRegistryScope scope, const std::string& key,
                                           const std::string& name) const override;
  void WriteString(TRegistryScope scope, const std::string& key, const std::string& name,
                   const std::string& value) override;
  void WriteBinary(TRegistryScope scope, const std::string& key, const std::string& name,
                   const TRegistryBytes& value) override;
  bool DeleteValue(TRegistryScope scope, const std::string& key, const std::string& name) override;
  bool DeleteKey(TRegistryScope scope, const std::string& key) override;
  std::vector<std::string> ValueNames(TRegistryScope scope, const std::string& key) const override;
  std::vector<std::string> SubKeyNames(TRegistryScope scope, const std::string& key) const override;

private:
  using TValue = std::variant<std::string, TRegistryBytes>;
  // Keys by their normalised path ("A\B"); every ancestor of a key is present too.
  using TKeys = std::map<std::string, std::map<std::string, TValue>>;

  const TValue* Find(TRegistryScope scope, const std::string& key, const std::string& name) const;
  std::map<std::string, TValue>& Ensure(TRegistryScope scope, const std::string& key);

  TKeys FScopes[2];
};

// When a settings registry writes its changes to the files.
enum class TRegistrySync {
  EachWrite,  // every write reaches the file before it returns
  OnFlush,    // writes gather until Flush (or destruction): one file replacement for many values
};

// Registry stored in two INI files through QSettings, one per scope: the
// user's own file and the machine's (usually read-only for a normal user). A
// sync replaces the file through a temporary file, so a crash never leaves a
// half-written settings file behind, and it merges the changes into the file
// as it is on disk under a lock file, so concurrent writers keep each other's
// values. A damaged file reads as what could be parsed, usually nothing.
class TSettingsRegistry : public TRegistry {
public:
  TSettingsRegistry(const std::string& userFile, const std::string& systemFile,
                    TRegistrySync sync = TRegistrySync::EachWrite);
  // Writes what is still pending, ignoring failures.
  ~TSettingsRegistry() override;

  // The standard places for the given company and product: the user's file
  // under $XDG_CONFIG_HOME (~/.config) and the machine's under the first
  // folder of $XDG_CONFIG_DIRS (/etc/xdg), both "<company>/<product>.conf".
  static std::unique_ptr<TSettingsRegistry> ForProduct(const std::string& company,
                                                       const std::string& product,
                                                       TRegistrySync sync = TRegistrySync::EachWrite);
  static std::string UserFileFor(const std::string& company, const std::string& product);
  static std::string SystemFileFor(const std::string& company, const std::string& product);

  bool KeyExists(TRegistryScope scope, const std::string& key) const override;
  std::optional<std::string> ReadString(TRegistryScope scope, const std::string& key,
                                        const std::string& name) const override;
  std::optional<TRegistryBytes> ReadBinary(TRegistryScope scope, const std::string& key,
                                           const std::string& name) const override;
  void WriteString(TRegistryScope scope, const std::string& key, const std::string& name,
                   const std::string& value) override;
  void WriteBinary(TRegistryScope scope, const std::string& key, const std::string& name,
                   const TRegistryBytes& value) override;
  bool DeleteValue(TRegistryScope scope, const std::string& key, const std::string& name) override;
  bool DeleteKey(TRegistryScope scope, const std::string& key) override;
  std::vector<std::string> ValueNames(TRegistryScope scope, const std::string& key) const override;
  std::vector<std::string> SubKeyNames(TRegistryScope scope, const std::string& key) const override;
  void Flush() override;

  // Path of the file behind a scope.
  std::string FileName(TRegistryScope scope) const;

private:
  QSettings& Settings(TRegistryScope scope) const;
  void Changed(TRegistryScope scope);
  void Commit(TRegistryScope scope);

  std::unique_ptr<QSettings> FUser;
  std::unique_ptr<QSettings> FSystem;
  TRegistrySync FSync;
  bool FPending[2] = {false, false};
};

}  // namespace orvix
