/*
 * Finds the program registered for web pages and turns its open command into something that can be
 * started. The command is looked up through file-type keys, stripped of placeholders, put in
 * capitals, cut into program and parameters, and lastly cut into separate arguments with the
 * address at the end. The parameters travel between the last two steps through a process-wide
 * string, so the lookup has to run before BrowserParameters is read.
 */
#include "viewer/browser_command.h"

#include "storage/registry.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace orvix {

namespace {

std::string BrowserParametersValue;

std::string NonEmpty(const std::optional<std::string>& value) { return value ? *value : std::string(); }

// "%" and the character after it are placeholders; a "%" in the last position
// has nothing after it and stays.
std::string RemovePlaceholders(const std::string& command) {
  std::string out;
  for (std::size_t i = 0; i < command.size(); ++i) {
    if (command[i] == '%' && i + 1 < command.size()) {
      ++i;
      continue;
    }
    out += command[i];
  }
  return out;
}

std::string Trim(const std::string& text) {
  // The byte is taken as unsigned, because a letter above 127 in a signed char would be negative
  // and count as blank.
  const auto isBlank = [](unsigned char c) { return c <= ' '; };
  auto first = std::find_if_not(text.begin(), text.end(), isBlank);
  auto last = std::find_if_not(text.rbegin(), text.rend(), isBlank).base();
  return first < last ? std::string(first, last) : std::string();
}

std::string TrimLeadingQuotes(std::string text) {
  text.erase(0, text.find_first_not_of('"'));
  return text;
}

// Only ASCII letters change: the command's other bytes are in the system's code page.
std::string ToUpperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

}  // namespace

TRegistryFileTypes::TRegistryFileTypes(const TRegistry& registry, TRegistryScope scope)
    : Registry_(registry), Scope_(scope) {}

std::optional<std::string> TRegistryFileTypes::ReadDefault(const std::string& key) const {
  if (!Registry_.KeyExists(Scope_, key)) return std::nullopt;
  return NonEmpty(Registry_.ReadString(Scope_, key, ""));
}

std::string FindBrowserCommand(const TFileTypeRegistry& types) {
  static const std::array<const char*, 4> extensions = {".HTM", ".HTML", ".SHTML", ".SHTM"};
  for (const char* extension : extensions) {
    const auto fileType = types.ReadDefault(extension);
    if (!fileType) continue;
    std::string command;
    // The file type's own command comes first: .HTM with the value htmlfile leads to
    // htmlfile\shell\open\command. An empty type name skips this step, as the key would start with
    // a backslash, and the extension's own key is tried next.
    if (!fileType->empty()) command = NonEmpty(types.ReadDefault(*fileType + "\\shell\\open\\command"));
    if (command.empty()) command = NonEmpty(types.ReadDefault(std::string(extension) + "\\shell\\open\\command"));
    if (!command.empty()) return RemovePlaceholders(command);
  }
  return {};
}

bool IsBrowserInstalled(const TFileTypeRegistry& types) { return !FindBrowserCommand(types).empty(); }

TBrowserProgram SplitBrowserCommand(const std::string& command) {
  const std::string upper = ToUpperAscii(command);
  if (upper.empty()) return {};
  std::size_t end = std::string::npos;
  for (const char* extension : {".EXE", ".BAT", ".COM"}) {
    const std::size_t at = upper.rfind(extension);
    // The end furthest right wins, whichever extension it belongs to: in C:\A.COM\B.EXE, .EXE ends
    // at 14 and .COM at 8, so the cut is at 14. The 4 is the length shared by the three
    // extensions.
    if (at != std::string::npos && (end == std::string::npos || at + 4 > end)) end = at + 4;
  }
  if (end == std::string::npos) {
    // No known program extension: the program is the first (possibly quoted) word.
    const std::string trimmed = Trim(upper);
    if (!trimmed.empty() && trimmed.front() == '"') {
      // Without a closing quote, close becomes the length of the text and the rest stays empty.
      const std::size_t close = std::min(trimmed.find('"', 1), trimmed.size());
      const std::string rest = close < trimmed.size() ? trimmed.substr(close + 1) : std::string();
      return {trimmed.substr(1, close - 1), Trim(rest)};
    }
    const std::size_t blank = std::min(trimmed.find(' '), trimmed.size());
    return {trimmed.substr(0, blank), Trim(trimmed.substr(blank))};
  }
  TBrowserProgram result;
  result.Program = upper.substr(0, end);
  // The quote that closed the program path leads the rest; parameters start after it.
  result.Parameters = Trim(TrimLeadingQuotes(Trim(upper.substr(end))));
  if (!result.Program.empty() && result.Program.front() == '"') result.Program.erase(0, 1);
  return result;
}

std::string SplitBrowserCommand(const TFileTypeRegistry& types) {
  const TBrowserProgram split = SplitBrowserCommand(FindBrowserCommand(types));
  // Stored on a failed lookup too, which empties the parameters of an earlier one.
  BrowserParametersValue = split.Parameters;
  return split.Program;
}

const std::string& BrowserParameters() { return BrowserParametersValue; }

std::optional<TLaunchCommand> FindRegistryBrowserLaunch(const TFileTypeRegistry& types, const std::string& address) {
  const std::string program = SplitBrowserCommand(types);
  if (program.empty()) return std::nullopt;
  TLaunchCommand command{program, {}};
  // The parameters form one command line; the launcher wants its arguments.
  std::string argument;
  // Tracked apart from the text so that a quoted empty argument is kept, while a run of blanks
  // adds nothing. Parameters -NEW "A B" give -NEW and A B, then the address.
  bool inArgument = false;
  bool inQuotes = false;
  for (const char c : BrowserParameters() + " " + address) {
    if (c == '"') {
      inQuotes = !inQuotes;
      inArgument = true;
    } else if (c == ' ' && !inQuotes) {
      if (inArgument) command.Arguments.push_back(argument);
      argument.clear();
      inArgument = false;
    } else {
      argument += c;
      inArgument = true;
    }
  }
  if (inArgument) command.Arguments.push_back(argument);
  return command;
}

}  // namespace orvix
