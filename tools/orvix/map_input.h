#pragma once
// How the commands that read a map (info, identify, render --print, export-web) take the
// file they are given, and show what went wrong.

#include <memory>
#include <optional>
#include <string>

#include "base/stream.h"
#include "document/map_viewer_data.h"

namespace orvix::tool {

// The map a packed viewer carries, or the file itself as a bare map stream.
// A program without a map is reported as the viewer reports it, not as a
// damaged stream.
std::unique_ptr<TStream> OpenMap(const std::string& file);

// The exact texts a packed viewer carries beside its map, into the document
// read from it (see full_texts.h); a damaged record is ignored and noted in
// the document's FullTextsState.
// `command` names the command in the notice it prints on standard error then.
void LoadMapFullTexts(const std::string& file, TMapViewerData& document, const char* command);

// Reads the map of `file` into `document` with its exact texts, for a
// command (named in notices) that is given the map's password, if any, in
// `password`. A locked map without the right one is refused with an
// EOrvixError naming the file, as is a map that cannot be read.
void LoadUnlockedMap(const std::string& file, const std::optional<std::string>& password, const char* command,
                     TMapViewerData& document);

// Messages separate the system's reason with a carriage return; a terminal
// shows it on its own line.
std::string ForConsole(std::string message);

}  // namespace orvix::tool
