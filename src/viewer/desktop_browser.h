#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvix {

// A program to start with its arguments; started directly, never by a shell.
struct TLaunchCommand {
  std::string Program;
  std::vector<std::string> Arguments;
  bool operator==(const TLaunchCommand&) const = default;
};

// The parts of a desktop entry that starting it needs.
struct TDesktopEntry {
  std::string Path;  // the .desktop file
  std::string Exec;
  std::string Name;
  std::string Icon;
};

// The user's default application for a content type such as
// "x-scheme-handler/https", as the desktop chooses it: GIO reads the
// mimeapps.list files and desktop entries of the XDG folders, once a process.
std::optional<TDesktopEntry> FindDefaultApplication(const std::string& mimeType);

// The command a desktop entry runs for one address: the Exec line split into
// arguments by its quoting rules, with the field codes replaced; the address
// is appended when the line has no place for it. Nullopt for an empty line.
std::optional<TLaunchCommand> ExpandDesktopExec(const TDesktopEntry& entry, const std::string& address);

// The browser command for a web address (http or https) or, with the
// "mailto:" prefix, for a mail address: the scheme's handler, else the
// handler of web pages.
std::optional<TLaunchCommand> FindBrowserLaunch(const std::string& address);

}  // namespace orvix
