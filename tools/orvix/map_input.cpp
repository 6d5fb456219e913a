/*
 * Takes a command's file argument to a loaded, unlocked document. LoadUnlockedMap reads the map
 * through the stream OpenMap picks, adds the exact texts with LoadMapFullTexts, and only then
 * compares passwords, since the password comes out of the map itself. ForConsole stands apart and
 * reshapes message text for a terminal.
 */
#include "tools/orvix/map_input.h"

#include <QString>

#include <cstdio>
#include <cstring>

#include "base/errors.h"
#include "base/file_stream.h"
#include "document/data_resource.h"
#include "tools/orvix/input_file.h"
#include "tools/orvix/map_input_texts.h"
#include "tools/orvix/pack_texts.h"
#include "viewer/password_form.h"

namespace orvix::tool {

std::unique_ptr<TStream> OpenMap(const std::string& file) {
  // A FIFO or a device would block the reader or never end; and the file is
  // an input no output may replace.
  RememberInputFile(file);
  if (auto resource = OpenDataResource(file, kViewerDataResourceName)) return resource;
  auto bare = std::make_unique<TFileRegionStream>(file);
  char start[4] = {};
  // A file shorter than four bytes fails the size test and goes on as a bare stream.
  if (bare->Read(start, sizeof start) == sizeof start && std::memcmp(start, "\x7f" "ELF", 4) == 0)
    throw EOrvixError(pack_texts::kNoMapInProgram);
  // Opened afresh, because the probe has already moved the other stream past its first bytes.
  return std::make_unique<TFileRegionStream>(file);
}

void LoadMapFullTexts(const std::string& file, TMapViewerData& document, const char* command) {
  try {
    LoadFullTexts(document, OpenDataResource(file, kFullTextsResourceName));
  } catch (const std::exception&) {
    document.FullTexts = {};
    document.FullTextsState = TFullTextsState::Damaged;
  }
  if (document.FullTextsState == TFullTextsState::Damaged)
    std::fprintf(stderr, "orvix %s: %s\n", command, pack_texts::kFullTextsDamaged);
}

void LoadUnlockedMap(const std::string& file, const std::optional<std::string>& password, const char* command,
                     TMapViewerData& document) {
  document.LoadFromStream(*OpenMap(file));
  LoadMapFullTexts(file, document, command);
  if (document.Password.empty() || (password && PasswordMatches(QString::fromStdString(*password), document.Password)))
    return;
  const char* format = password ? map_input_texts::kWrongPassword : map_input_texts::kNeedsPassword;
  // The first call only measures; the string's size leaves out the final null, which is why the
  // second call passes one more.
  std::string message(std::snprintf(nullptr, 0, format, file.c_str()), '\0');
  std::snprintf(message.data(), message.size() + 1, format, file.c_str());
  throw EOrvixError(message);
}

std::string ForConsole(std::string message) {
  for (char& c : message)
    if (c == '\r') c = '\n';
  return message;
}

}  // namespace orvix::tool
