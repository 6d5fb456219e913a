#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvix {

/// A program to start with its arguments; started directly, never by a shell.
struct TLaunchCommand {
  std::string Program;
  std::vector<std::string> Arguments;
  bool operator==(const TLaunchCommand&) const = default;
};

/// Where the desktop keeps its application associations (the freedesktop base
/// directories) and how to read a file; tests pass their own.
struct TDesktopFiles {
  std::vector<std::string> ConfigDirs;       ///< $XDG_CONFIG_HOME, then $XDG_CONFIG_DIRS
  std::vector<std::string> DataDirs;         ///< $XDG_DATA_HOME, then $XDG_DATA_DIRS
  std::vector<std::string> CurrentDesktops;  ///< $XDG_CURRENT_DESKTOP, in lower case
  /// Contents of a file, nullopt when it cannot be read.
  std::function<std::optional<std::string>(const std::string& path)> ReadFile;

  /// The running user's directories, from the environment with the usual defaults.
  static TDesktopFiles FromEnvironment();
};

/// The parts of a desktop entry that starting it needs.
struct TDesktopEntry {
  std::string Path;  ///< the .desktop file
  std::string Exec;
  std::string Name;
  std::string Icon;
};

/// The user's default application for a content type such as
/// "x-scheme-handler/https": the defaults of the mimeapps.list files in their
/// order of precedence, then the added associations, then any installed
/// application that declares the type.
std::optional<TDesktopEntry> FindDefaultApplication(const TDesktopFiles& files, const std::string& mimeType);

/// The command a desktop entry runs for one address: the Exec line split into
/// arguments by its quoting rules, with the field codes replaced; the address
/// is appended when the line has no place for it. Nullopt for an empty line.
std::optional<TLaunchCommand> ExpandDesktopExec(const TDesktopEntry& entry, const std::string& address);

/// The browser command for a web address (http or https) or, with the
/// "mailto:" prefix, for a mail address: the scheme's handler, else the
/// handler of web pages.
std::optional<TLaunchCommand> FindBrowserLaunch(const TDesktopFiles& files, const std::string& address);

}  // namespace orvix
