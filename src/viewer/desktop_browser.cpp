/*
 * Finds the desktop's default application for an address and builds the command that starts it.
 * FindBrowserLaunch picks content types by scheme, FindDefaultApplication walks the association
 * files for an entry that loads, and ExpandDesktopExec turns that entry's Exec line into a program
 * and arguments. Files are read through TDesktopFiles::ReadFile, and one that cannot be read
 * counts as absent. The order of directories, files and list items is the order of precedence, so
 * reordering a loop can change which application wins.
 */
#include "viewer/desktop_browser.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

namespace orvix {

namespace {

// Association and desktop files are small; anything larger is not one.
constexpr std::streamsize kMaxFileSize = 1 << 20;

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Empty parts are dropped, so a;;b; gives a and b, and callers may look at a part's first
// character without a check.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (c == separator) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// The value of Key in [Group] of a desktop-style key file, without locale variants.
std::optional<std::string> KeyFileValue(const std::string& text, const std::string& group, const std::string& key) {
  bool inGroup = false;
  for (const std::string& rawLine : Split(text, '\n')) {
    const std::string line = Trim(rawLine);
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      inGroup = line == "[" + group + "]";
      continue;
    }
    if (!inGroup) continue;
    const auto equals = line.find('=');
    // The first match wins, and the name has to match whole, so Name[de] is not taken for Name.
    if (equals != std::string::npos && Trim(line.substr(0, equals)) == key) return Trim(line.substr(equals + 1));
  }
  return std::nullopt;
}

// The general escapes of key-file string values.
std::string Unescape(const std::string& value) {
  std::string out;
  // One pass from the left, so an escaped backslash followed by s stays a backslash and an s and
  // does not become a blank. Unknown escapes and a lone backslash at the end stay as written.
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    switch (const char next = value[++i]) {
      case 's': out += ' '; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case '\\': out += '\\'; break;
      default: out += '\\'; out += next; break;
    }
  }
  return out;
}

std::vector<std::string> ListValue(const std::string& text, const std::string& group, const std::string& key) {
  const auto value = KeyFileValue(text, group, key);
  return value ? Split(*value, ';') : std::vector<std::string>{};
}

std::vector<std::string> AssociationFiles(const TDesktopFiles& files) {
  std::vector<std::string> paths;
  const auto addFrom = [&](const std::string& dir) {
    // Within a directory the lists of the current desktops outrank the general one.
    for (const auto& desktop : files.CurrentDesktops) paths.push_back(dir + "/" + desktop + "-mimeapps.list");
    paths.push_back(dir + "/mimeapps.list");
  };
  for (const auto& dir : files.ConfigDirs) addFrom(dir);
  for (const auto& dir : files.DataDirs) {
    addFrom(dir + "/applications");
    // The older name of the same file, still written by some desktops.
    paths.push_back(dir + "/applications/defaults.list");
  }
  return paths;
}

// A desktop file ID "a-b.desktop" may also live at "a/b.desktop".
std::vector<std::string> EntryPathCandidates(const std::string& id) {
  std::vector<std::string> candidates{id};
  // Dashes turn into slashes from the left, each step building on the one before: a-b-c.desktop
  // gives a-b-c.desktop, a/b-c.desktop and a/b/c.desktop.
  for (std::size_t i = 0; i < id.size(); ++i) {
    if (id[i] != '-') continue;
    std::string nested = candidates.back();
    nested[i] = '/';
    candidates.push_back(nested);
  }
  return candidates;
}

std::optional<TDesktopEntry> LoadEntry(const TDesktopFiles& files, const std::string& id) {
  // The ID becomes part of a path, so one with a slash or two dots in a row is refused to stay
  // below the applications directories.
  if (id.find("..") != std::string::npos || id.find('/') != std::string::npos) return std::nullopt;
  for (const auto& dir : files.DataDirs) {
    for (const auto& relative : EntryPathCandidates(id)) {
      const std::string path = dir + "/applications/" + relative;
      const auto text = files.ReadFile(path);
      if (!text) continue;
      // The first file found for an ID hides the others, even when unusable.
      const std::string group = "Desktop Entry";
      const auto type = KeyFileValue(*text, group, "Type");
      const auto hidden = KeyFileValue(*text, group, "Hidden");
      const auto exec = KeyFileValue(*text, group, "Exec");
      // Type may be missing, but a different one, Hidden=true or a missing or empty Exec makes the
      // entry unusable.
      if ((type && *type != "Application") || (hidden && *hidden == "true") || !exec || exec->empty())
        return std::nullopt;
      return TDesktopEntry{path, Unescape(*exec), Unescape(KeyFileValue(*text, group, "Name").value_or("")),
                           Unescape(KeyFileValue(*text, group, "Icon").value_or(""))};
    }
  }
  return std::nullopt;
}

// One argument of an Exec line after its quoting is resolved; Quoted keeps an
// empty quoted argument apart from a field code that expanded to nothing.
struct TRawArgument {
  std::string Text;
  bool Quoted = false;
};

// Walks the line with two flags, one for being inside quotes and one for having begun an argument.
// Quotes may open in the middle of a word: --name="a b" becomes the one argument --name=a b. A
// quote left open runs to the end of the line.
std::vector<TRawArgument> SplitExec(const std::string& exec) {
  std::vector<TRawArgument> arguments;
  TRawArgument current;
  bool inArgument = false;
  bool inQuotes = false;
  for (std::size_t i = 0; i < exec.size(); ++i) {
    const char c = exec[i];
    if (inQuotes) {
      if (c == '"') {
        inQuotes = false;
      } else if (c == '\\' && i + 1 < exec.size() && std::string("\"`$\\").find(exec[i + 1]) != std::string::npos) {
        current.Text += exec[++i];
      } else {
        current.Text += c;
      }
    } else if (c == ' ' || c == '\t' || c == '\n') {
      if (inArgument) arguments.push_back(current);
      current = {};
      inArgument = false;
    } else if (c == '"') {
      inQuotes = inArgument = current.Quoted = true;
    } else {
      current.Text += c;
      inArgument = true;
    }
  }
  if (inArgument) arguments.push_back(current);
  return arguments;
}

}  // namespace

TDesktopFiles TDesktopFiles::FromEnvironment() {
  const auto env = [](const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
  };
  const std::string home = env("HOME");
  // The user's own directory comes first and so outranks the system's. A variable that is unset or
  // empty falls back to its default, whereas a relative path is dropped without one.
  const auto dirList = [&](const char* homeName, const std::string& homeDefault, const char* listName,
                           const std::string& listDefault) {
    std::vector<std::string> dirs;
    const std::string own = env(homeName).empty() ? homeDefault : env(homeName);
    if (!own.empty() && own.front() == '/') dirs.push_back(own);
    for (const auto& dir : Split(env(listName).empty() ? listDefault : env(listName), ':'))
      if (dir.front() == '/') dirs.push_back(dir);
    return dirs;
  };
  TDesktopFiles files;
  files.ConfigDirs = dirList("XDG_CONFIG_HOME", home.empty() ? "" : home + "/.config", "XDG_CONFIG_DIRS", "/etc/xdg");
  files.DataDirs = dirList("XDG_DATA_HOME", home.empty() ? "" : home + "/.local/share", "XDG_DATA_DIRS",
                           "/usr/local/share:/usr/share");
  for (const auto& desktop : Split(env("XDG_CURRENT_DESKTOP"), ':')) files.CurrentDesktops.push_back(Lower(desktop));
  files.ReadFile = [](const std::string& path) -> std::optional<std::string> {
    // Opened at the end so that tellg gives the size, which is checked before memory is taken. An
    // empty file yields an empty string, not nullopt.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxFileSize) return std::nullopt;
    std::string text(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(text.data(), size)) return std::nullopt;
    return text;
  };
  return files;
}

// A default is returned as soon as one loads. Additions are gathered and wait until the defaults
// of the last file have been tried; the cache entries are queued behind them. Removals gather from
// file to file, so an ID removed in the first file is skipped as a default in the second, but an
// addition queued earlier stays queued.
std::optional<TDesktopEntry> FindDefaultApplication(const TDesktopFiles& files, const std::string& mimeType) {
  std::set<std::string> removed;
  std::vector<std::string> added;
  for (const auto& path : AssociationFiles(files)) {
    const auto text = files.ReadFile(path);
    if (!text) continue;
    // A file's own removals also hide what it adds and what less important files offer.
    for (const auto& id : ListValue(*text, "Removed Associations", mimeType)) removed.insert(id);
    for (const auto& id : ListValue(*text, "Default Applications", mimeType)) {
      if (removed.count(id) == 0)
        if (auto entry = LoadEntry(files, id)) return entry;
    }
    for (const auto& id : ListValue(*text, "Added Associations", mimeType))
      if (removed.count(id) == 0) added.push_back(id);
  }
  for (const auto& dir : files.DataDirs) {
    if (const auto cache = files.ReadFile(dir + "/applications/mimeinfo.cache"))
      for (const auto& id : ListValue(*cache, "MIME Cache", mimeType))
        if (removed.count(id) == 0) added.push_back(id);
  }
  for (const auto& id : added)
    if (auto entry = LoadEntry(files, id)) return entry;
  return std::nullopt;
}

// Field codes are replaced after the line has been split, so an address or name with blanks stays
// within one argument. With an empty Name, app %c %u gives app and the address; a quoted "%c"
// would leave an empty argument in between.
std::optional<TLaunchCommand> ExpandDesktopExec(const TDesktopEntry& entry, const std::string& address) {
  const auto raws = SplitExec(entry.Exec);
  // The program itself must be written out, never come from a field code.
  if (raws.empty() || raws.front().Text.empty() || raws.front().Text.find('%') != std::string::npos)
    return std::nullopt;
  std::vector<std::string> arguments;
  bool addressUsed = false;
  for (const auto& raw : raws) {
    // Handled ahead of the character loop because it yields two arguments; inside a longer
    // argument %i expands to nothing.
    if (raw.Text == "%i") {
      if (!entry.Icon.empty()) arguments.insert(arguments.end(), {"--icon", entry.Icon});
      continue;
    }
    std::string text;
    bool hadCode = false;
    for (std::size_t i = 0; i < raw.Text.size(); ++i) {
      if (raw.Text[i] != '%' || i + 1 == raw.Text.size()) {
        text += raw.Text[i];
        continue;
      }
      hadCode = true;
      switch (raw.Text[++i]) {
        case '%': text += '%'; break;
        case 'u': case 'U': case 'f': case 'F': text += address; addressUsed = true; break;
        case 'c': text += entry.Name; break;
        case 'k': text += entry.Path; break;
        default: break;  // deprecated or unknown codes expand to nothing
      }
    }
    if (!text.empty() || raw.Quoted || !hadCode) arguments.push_back(text);
  }
  if (!addressUsed) arguments.push_back(address);
  // The program was checked to be non-empty and free of codes, so it went through unchanged and
  // front() is there.
  TLaunchCommand command{arguments.front(), {}};
  command.Arguments.assign(std::next(arguments.begin()), arguments.end());
  return command;
}

std::optional<TLaunchCommand> FindBrowserLaunch(const TDesktopFiles& files, const std::string& address) {
  // Lower case serves the comparison; the address is passed on as typed.
  const std::string lower = Lower(address);
  std::vector<std::string> types;
  if (lower.rfind("mailto:", 0) == 0) types.push_back("x-scheme-handler/mailto");
  if (lower.rfind("https:", 0) == 0) types.push_back("x-scheme-handler/https");
  types.insert(types.end(), {"x-scheme-handler/http", "x-scheme-handler/https", "text/html"});
  // The first type with an application decides: if its Exec line cannot be expanded, the result is
  // nullopt and later types are not asked.
  for (const auto& type : types)
    if (const auto entry = FindDefaultApplication(files, type)) return ExpandDesktopExec(*entry, address);
  return std::nullopt;
}

}  // namespace orvix
