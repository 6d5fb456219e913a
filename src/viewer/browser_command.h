#pragma once

#include "viewer/desktop_browser.h"

#include <optional>
#include <string>

namespace orvix {

class TRegistry;
enum class TRegistryScope;

/// Read access to the system's file-type associations (the classes root of a
/// registry): key paths such as ".HTM" or "htmlfile\shell\open\command".
class TFileTypeRegistry {
public:
  virtual ~TFileTypeRegistry() = default;
  /// The key's default value: nullopt when the key cannot be opened, empty
  /// when it exists without one.
  virtual std::optional<std::string> ReadDefault(const std::string& key) const = 0;
};

/// File-type associations kept in one scope of a TRegistry.
class TRegistryFileTypes : public TFileTypeRegistry {
public:
  TRegistryFileTypes(const TRegistry& registry, TRegistryScope scope);
  std::optional<std::string> ReadDefault(const std::string& key) const override;

private:
  const TRegistry& Registry_;
  TRegistryScope Scope_;
};

/// The open command of the program associated with web pages, with its
/// placeholders ("%1") removed; empty when no page type has one.
std::string FindBrowserCommand(const TFileTypeRegistry& types);

/// True when FindBrowserCommand finds a command.
bool IsBrowserInstalled(const TFileTypeRegistry& types);

/// A browser command split into the program and its fixed parameters.
struct TBrowserProgram {
  std::string Program;     ///< in capitals, without a leading quote
  std::string Parameters;  ///< what followed the program, trimmed
  bool operator==(const TBrowserProgram&) const = default;
};

/// Splits a browser command (in capitals) after its last ".EXE", ".BAT" or
/// ".COM". A command with none of them is split after its first word.
TBrowserProgram SplitBrowserCommand(const std::string& command);

/// Looks the browser up and splits its command; remembers the parameters as
/// the process-wide BrowserParameters. Returns the program, empty when none.
std::string SplitBrowserCommand(const TFileTypeRegistry& types);

/// The parameter part found by the last lookup; empty before the first.
const std::string& BrowserParameters();

/// The registered browser's program with BrowserParameters, a blank and the
/// address as its arguments (split at blanks outside double quotes); nullopt
/// when no browser is registered.
std::optional<TLaunchCommand> FindRegistryBrowserLaunch(const TFileTypeRegistry& types, const std::string& address);

}  // namespace orvix
