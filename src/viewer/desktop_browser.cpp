/*
 * Finds the user's default application for an address and builds the command that opens it.
 * FindBrowserLaunch picks the content types to ask for, FindDefaultApplication copies what GIO
 * knows into a TDesktopEntry, and ExpandDesktopExec turns that entry into a program with
 * arguments. Quotes are resolved before field codes are replaced, so spaces in an address or name
 * never split an argument. A missing handler or unusable line comes back as nullopt.
 */
#include "viewer/desktop_browser.h"

#include <iterator>
#include <memory>

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

namespace orvix {

namespace {

// Changes ASCII letters only, so the result doesn't depend on the process locale.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// GIO getters may return null, from which a std::string must not be built.
std::string OrEmpty(const char* text) { return text ? text : ""; }

// One argument of an Exec line after its quoting is resolved; Quoted keeps an
// empty quoted argument apart from a field code that expanded to nothing.
struct TRawArgument {
  std::string Text;
  bool Quoted = false;
};

// Splits at blanks outside quotes. A quote left open runs to the end of the line and still yields
// its argument.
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
        // Stepping over the escaped character keeps an escaped quote from closing the argument.
        current.Text += exec[++i];
      } else {
        current.Text += c;
      }
    } else if (c == ' ' || c == '\t' || c == '\n') {
      if (inArgument) arguments.push_back(current);
      current = {};
      inArgument = false;
    } else if (c == '"') {
      // A quote may open mid-argument without starting a new one: --name="a b" gives the single
      // argument --name=a b.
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

std::optional<TDesktopEntry> FindDefaultApplication(const std::string& mimeType) {
  const std::unique_ptr<GAppInfo, void (*)(gpointer)> info(g_app_info_get_default_for_type(mimeType.c_str(), FALSE),
                                                          g_object_unref);
  if (!info) return std::nullopt;
  // The Exec line with its key-file escapes resolved and its field codes kept.
  const std::string exec = OrEmpty(g_app_info_get_commandline(info.get()));
  if (exec.empty()) return std::nullopt;
  TDesktopEntry entry{"", exec, OrEmpty(g_app_info_get_name(info.get())), ""};
  if (G_IS_DESKTOP_APP_INFO(info.get())) {
    GDesktopAppInfo* desktop = G_DESKTOP_APP_INFO(info.get());
    entry.Path = OrEmpty(g_desktop_app_info_get_filename(desktop));
    // GLib hands over this string, hence g_free; the file name above stays owned by the info and
    // is only copied.
    const std::unique_ptr<char, void (*)(gpointer)> icon(g_desktop_app_info_get_string(desktop, "Icon"), g_free);
    entry.Icon = OrEmpty(icon.get());
  }
  return entry;
}

std::optional<TLaunchCommand> ExpandDesktopExec(const TDesktopEntry& entry, const std::string& address) {
  const auto raws = SplitExec(entry.Exec);
  // The program itself must be written out, never come from a field code.
  if (raws.empty() || raws.front().Text.empty() || raws.front().Text.find('%') != std::string::npos)
    return std::nullopt;
  std::vector<std::string> arguments;
  bool addressUsed = false;
  for (const auto& raw : raws) {
    // Only a whole argument can become the two arguments of %i; inside other text the code expands
    // to nothing.
    if (raw.Text == "%i") {
      if (!entry.Icon.empty()) arguments.insert(arguments.end(), {"--icon", entry.Icon});
      continue;
    }
    std::string text;
    bool hadCode = false;
    for (std::size_t i = 0; i < raw.Text.size(); ++i) {
      // A percent sign that ends the argument has no code letter and is kept as text.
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
    // A lone %d expands to nothing and is dropped, while a quoted empty argument stays.
    if (!text.empty() || raw.Quoted || !hadCode) arguments.push_back(text);
  }
  if (!addressUsed) arguments.push_back(address);
  // The front is the program: the check above made sure its text is not empty and has no code.
  TLaunchCommand command{arguments.front(), {}};
  command.Arguments.assign(std::next(arguments.begin()), arguments.end());
  return command;
}

std::optional<TLaunchCommand> FindBrowserLaunch(const std::string& address) {
  const std::string lower = Lower(address);
  std::vector<std::string> types;
  if (lower.rfind("mailto:", 0) == 0) types.push_back("x-scheme-handler/mailto");
  if (lower.rfind("https:", 0) == 0) types.push_back("x-scheme-handler/https");
  // For https the same type may be asked twice, which is harmless; the first type with an
  // application decides.
  types.insert(types.end(), {"x-scheme-handler/http", "x-scheme-handler/https", "text/html"});
  for (const auto& type : types)
    if (const auto entry = FindDefaultApplication(type)) return ExpandDesktopExec(*entry, address);
  return std::nullopt;
}

}  // namespace orvix
