#pragma once
// Numbered mouse cursors: the platform's standard ones (0 to -22) and the
// program's own (100 to 299), with a name index over all of them.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QCursor>

#include "base/errors.h"

namespace orvix {

using TCursor = int16_t;

// Standard cursor numbers that the container and its modes use directly.
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;

// Own cursor numbers that the viewer uses.
inline constexpr TCursor crPan = 100;
inline constexpr TCursor crPanning = 101;
inline constexpr TCursor crZoomIn = 102;
inline constexpr TCursor crZoomOut = 103;
inline constexpr TCursor crFormat = 119;
inline constexpr TCursor crFormatMulti = 124;
inline constexpr TCursor crMeasureDistance = 125;
inline constexpr TCursor crMeasureSquare = 126;
inline constexpr TCursor crHint = 128;

// A cursor image that is not among the program's resources.
class ECursorResourceMissing : public EOrvixError {
public:
  explicit ECursorResourceMissing(const std::string& resourceName);
};

// One of the program's own cursors: number, resource key and hot spot.
struct TOwnCursor {
  TCursor Number;
  const char* Key;
  int HotX;
  int HotY;
};

// The 149 own cursors in loading order.
const std::vector<TOwnCursor>& OwnCursors();

// "ZOOM_IN" -> "CursorZoomIn": each underscore-separated word capitalised.
std::string CursorNameFromKey(std::string_view key);

// Builds the name index and loads every own cursor, once per process. Needs
// a QGuiApplication; the first call after it exists does the work, later
// calls do nothing. Throws ECursorResourceMissing like LoadNamedCursor.
void InitCursorCatalogue();

// Appends (Name, Number) to the name index.
void RegisterCursorName(TCursor number, std::string_view name);

// Appends the camel-cased name to the index and puts the resource
// "CURSOR_" + Key under Number in the screen cursor table.
void LoadNamedCursor(TCursor number, std::string_view key);

// The name index, in registration order.
const std::vector<std::pair<std::string, TCursor>>& CursorNames();

// The screen cursor table: the cursor stored under Number, the matching Qt
// shape for the standard numbers, the default cursor for free numbers.
QCursor ScreenCursor(TCursor number);

}  // namespace orvix
