/*
 * Keeps the program's cursors by number and lists their names. InitCursorCatalogue registers the
 * names of the standard cursors, then loads an image for each entry of OwnCursors; both kinds add
 * to one name list, but only loaded images enter the number table. ScreenCursor looks in that
 * table first, then among Qt's shapes, and falls back to the arrow. Initialisation has to run
 * before the program's own numbers give their images; the standard numbers work without it.
 */
#include "ui/cursor_catalogue.h"

#include <cctype>
#include <map>

#include <QPixmap>

#include "ui/texts.h"

// The cursor images live in a static library: their resource must be
// registered by hand before the first lookup.
static void InitCursorResources() { Q_INIT_RESOURCE(cursors); }

namespace orvix {
namespace {

// Names keeps the order of registration and may repeat a number or a name: -22 is both CursorSize
// and CursorSizeAll, and the key NONE yields CursorNone, which -1 already has. Table holds one
// cursor per number, so loading a number again replaces its image.
struct TCatalogue {
  std::vector<std::pair<std::string, TCursor>> Names;
  std::map<TCursor, QCursor> Table;
  bool Initialised = false;
};

// Built on first use, so it exists whichever function of this catalogue is called first.
TCatalogue& Catalogue() {
  static TCatalogue catalogue;
  return catalogue;
}

// Standard cursors are only named; their images are the platform's.
struct TStandardName {
  // Points to a string literal, so nothing has to be freed; RegisterCursorName makes its own copy.
  const char* Name;
  TCursor Number;
};
// The order here is the order in CursorNames. A number added below -22 also needs a shape in the
// next table and a wider range in ScreenCursor. The number -5 has a shape but no name.
constexpr TStandardName kStandardNames[] = {
    {"CursorDefault", 0},     {"CursorNone", -1},        {"CursorArrow", -2},
    {"CursorCross", -3},      {"CursorIBeam", -4},       {"CursorSize", -22},
    {"CursorSizeNESW", -6},   {"CursorSizeNS", -7},      {"CursorSizeNWSE", -8},
    {"CursorSizeWE", -9},     {"CursorUpArrow", -10},    {"CursorHourGlass", -11},
    {"CursorDrag", -12},      {"CursorNoDrop", -13},     {"CursorHSplit", -14},
    {"CursorVSplit", -15},    {"CursorMultiDrag", -16},  {"CursorSQLWait", -17},
    {"CursorNo", -18},        {"CursorAppStart", -19},   {"CursorHelp", -20},
    {"CursorHandPoint", -21}, {"CursorSizeAll", -22},
};

// Qt shapes for the numbers 0 to -22 (index = -number).
constexpr Qt::CursorShape kStandardShapes[] = {
    Qt::ArrowCursor,       Qt::BlankCursor,    Qt::ArrowCursor,     Qt::CrossCursor,
    Qt::IBeamCursor,       Qt::SizeAllCursor,  Qt::SizeBDiagCursor, Qt::SizeVerCursor,
    Qt::SizeFDiagCursor,   Qt::SizeHorCursor,  Qt::UpArrowCursor,   Qt::WaitCursor,
    Qt::DragMoveCursor,    Qt::ForbiddenCursor, Qt::SplitHCursor,   Qt::SplitVCursor,
    Qt::DragCopyCursor,    Qt::BusyCursor,     Qt::ForbiddenCursor, Qt::BusyCursor,
    Qt::WhatsThisCursor,   Qt::PointingHandCursor, Qt::SizeAllCursor,
};

// Compares the key exactly, case included. The result points into the static list of OwnCursors,
// so it stays valid after the call; null means the key is not in the catalogue.
const TOwnCursor* FindOwnCursor(std::string_view key) {
  for (const TOwnCursor& c : OwnCursors())
    if (key == c.Key) return &c;
  return nullptr;
}

}  // namespace

// The message quotes the resource name without its folder or extension, such as "CURSOR_PAN",
// between the two fixed texts.
ECursorResourceMissing::ECursorResourceMissing(const std::string& resourceName)
    : EOrvixError(std::string(ui_texts::kCursorMissingPrefix) + '"' + resourceName + '"' +
                  ui_texts::kCursorMissingSuffix) {}

// Each entry gives number, key and hot spot, the latter in pixels from the image's top-left
// corner: ARROW_DOWN points with (15, 31), ARROW_RIGHT with (31, 15). The list is not sorted by
// number, so look through all of it before taking a new one; a repeated number would replace the
// earlier image. Numbers from 0 to -22 must stay out, because the table is searched before the
// standard shapes. Each key needs its own image in the resources, or initialisation fails.
const std::vector<TOwnCursor>& OwnCursors() {
  static const std::vector<TOwnCursor> cursors = {
      {100, "PAN", 15, 15}, {101, "PANNING", 15, 15}, {102, "ZOOM_IN", 13, 11},
      {103, "ZOOM_OUT", 13, 11}, {104, "ADJUST", 0, 0}, {105, "MOVING", 0, 0},
      {106, "HOT_LINK", 0, 0}, {107, "MASTER_PAN", 0, 0}, {108, "MASTER_PANNING", 0, 0},
      {109, "MASTER_SELECT", 0, 0}, {110, "SELECT", 0, 0}, {111, "SELECT_PLUS", 0, 0},
      {112, "SELECT_MINUS", 0, 0}, {113, "SELECT_XOR", 0, 0}, {114, "ROTATE", 0, 0},
      {115, "ROTATING", 0, 0}, {116, "MOVE", 15, 15}, {117, "COPY", 0, 0}, {118, "SELECTING", 0, 0},
      {119, "FORMAT", 0, 0}, {120, "SERVICE", 0, 0}, {121, "SWITCH", 0, 0},
      {122, "SHORT_CIRCUIT", 0, 0}, {123, "DATA", 0, 0}, {124, "FORMAT_MULTI", 0, 0},
      {125, "MEASURE_DISTANCE", 0, 0}, {126, "MEASURE_SQUARE", 0, 0}, {149, "MEASURE_ANGLE", 0, 0},
      {150, "MEASURE_PICKET", 0, 0}, {128, "HINT", 0, 0}, {127, "INFO", 0, 0},
      {129, "DELETE", 0, 0}, {130, "SELECT_NEXT", 0, 0}, {131, "SELECT_NEXT_LAYER", 0, 0},
      {132, "NETWORK", 0, 0}, {133, "TURN", 0, 0}, {134, "GOAL", 0, 0}, {135, "CUT", 0, 0},
      {136, "CUT_RECT", 0, 0}, {137, "CUT_LINE", 0, 0}, {146, "CUT_NODE", 0, 0},
      {147, "CUT_SEGMENT", 0, 0}, {198, "DROPPER", 0, 0}, {140, "VIDEO_ROW", 0, 0},
      {141, "VIDEO_ROW_PLAY", 0, 0}, {142, "ARROW_UP", 15, 0}, {143, "ARROW_DOWN", 15, 31},
      {144, "ARROW_LEFT", 0, 15}, {145, "ARROW_RIGHT", 31, 15}, {148, "SIGHT", 15, 15},
      {170, "POINT", 15, 15}, {171, "MULTIPOINT", 15, 15}, {172, "LINE", 15, 15},
      {173, "POLYLINE", 15, 15}, {174, "CIRCLE", 15, 15}, {175, "FILL_CIRCLE", 15, 15},
      {176, "ELLIPSE", 15, 15}, {177, "FILL_ELLIPSE", 15, 15}, {178, "POLYGON", 15, 15},
      {179, "FILL_POLYGON", 15, 15}, {180, "RECTANGLE", 15, 15}, {181, "FILL_RECTANGLE", 15, 15},
      {182, "RESIZE_VERTICAL", 15, 15}, {183, "RESIZE_HORIZONTAL", 15, 15},
      {184, "RESIZE_DIAGONAL_RIGHT_UP", 15, 15}, {185, "RESIZE_DIAGONAL_RIGHT_DOWN", 15, 15},
      {186, "ROTATE_SIMPLE", 0, 0}, {187, "ROTATE_BOTTOM", 0, 0}, {188, "ROTATE_TOP", 0, 0},
      {189, "ROTATE_LEFT", 0, 0}, {190, "ROTATE_LEFT_TOP", 0, 0}, {191, "ROTATE_LEFT_BOTTOM", 0, 0},
      {192, "ROTATE_RIGHT", 0, 0}, {193, "ROTATE_RIGHT_TOP", 0, 0},
      {194, "ROTATE_RIGHT_BOTTOM", 0, 0}, {199, "BRUSH", 0, 0}, {200, "ERASER", 0, 0},
      {201, "MAGIC", 0, 0}, {202, "FINGER_TIPS", 0, 0}, {203, "SCISSORS", 0, 0},
      {204, "SMUDGE", 0, 0}, {205, "STAMP", 0, 0}, {230, "RESIZE", 15, 15}, {231, "SHEAR", 0, 0},
      {232, "SHEAR_TOP_LEFT", 0, 0}, {233, "SHEAR_TOP_RIGHT", 0, 0},
      {234, "SHEAR_BOTTOM_LEFT", 0, 0}, {235, "SHEAR_BOTTOM_RIGHT", 0, 0},
      {236, "SHEAR_LEFT_UP", 0, 0}, {237, "SHEAR_LEFT_DOWN", 0, 0}, {238, "SHEAR_RIGHT_UP", 0, 0},
      {239, "SHEAR_RIGHT_DOWN", 0, 0}, {208, "CLIP_AREA", 0, 0}, {209, "CLIP_NODES", 0, 0},
      {210, "CLIP_NODES_MOVE", 0, 0}, {211, "CLIP_NODES_MOVING", 0, 0}, {212, "CLIP_CIRCLE", 0, 0},
      {213, "CLIP_CIRCLE_MINUS", 0, 0}, {214, "CLIP_CIRCLE_PLUS", 0, 0},
      {215, "CLIP_CIRCLE_XOR", 0, 0}, {216, "CLIP_ELLIPSE", 0, 0},
      {217, "CLIP_ELLIPSE_MINUS", 0, 0}, {218, "CLIP_ELLIPSE_PLUS", 0, 0},
      {219, "CLIP_ELLIPSE_XOR", 0, 0}, {220, "CLIP_RECT", 0, 0}, {221, "CLIP_RECT_MINUS", 0, 0},
      {222, "CLIP_RECT_PLUS", 0, 0}, {223, "CLIP_RECT_XOR", 0, 0}, {224, "CLIP_POLYGON", 0, 0},
      {225, "CLIP_POLYGON_MINUS", 0, 0}, {226, "CLIP_POLYGON_PLUS", 0, 0},
      {227, "CLIP_POLYGON_XOR", 0, 0}, {240, "AIM", 15, 15}, {241, "AIM_MINUS", 15, 15},
      {242, "AIM_PLUS", 15, 15}, {243, "AIM_XOR", 15, 15}, {244, "AIM_CHECK", 15, 15},
      {245, "AIM_ACCEPT", 15, 15}, {246, "AIM_DELETE", 15, 15}, {250, "CROSSING", 15, 15},
      {291, "NUMBER1", 0, 0}, {292, "NUMBER2", 0, 0}, {293, "NUMBER3", 0, 0},
      {294, "NUMBER4", 0, 0}, {295, "NUMBER5", 0, 0}, {296, "NUMBER6", 0, 0},
      {297, "NUMBER7", 0, 0}, {298, "NUMBER8", 0, 0}, {299, "NUMBER9", 0, 0},
      {151, "FLIP_TRIANGLES", 0, 0}, {152, "ADD_POINT_XYZ", 0, 0}, {153, "DERRICK", 0, 0},
      {154, "SHEET", 0, 0}, {155, "TREE", 0, 0}, {156, "TRIANGLE_PAINT", 0, 0},
      {157, "DRAG_PLUS", 0, 0}, {158, "DRAG_INSERT_BEFORE", 0, 0}, {159, "DRAG_INSERT_AFTER", 0, 0},
      {195, "PAINT", 0, 0}, {196, "PEN", 0, 0}, {197, "AIR_PEN", 0, 0}, {160, "EYE", 0, 0},
      {161, "LOCK", 0, 0}, {162, "UNLOCK", 0, 0}, {163, "NONE", 15, 15},
      {164, "NONE_SMALL", 15, 15}, {165, "ACCEPT", 0, 0}, {166, "SELECT_CHECK", 0, 0},
      {167, "TEXT", 15, 15},
  };
  return cursors;
}

// Turns a key into a name by dropping the underscores and starting each word with a capital:
// SELECT_NEXT_LAYER becomes CursorSelectNextLayer and ADD_POINT_XYZ becomes CursorAddPointXyz.
// Digits pass unchanged, so NUMBER1 gives CursorNumber1. An empty key gives just "Cursor".
std::string CursorNameFromKey(std::string_view key) {
  std::string name = "Cursor";
  bool wordStart = true;
  for (char ch : key) {
    if (ch == '_') {
      // Only sets a flag, so several underscores in a row act as one and a trailing one has no
      // effect.
      wordStart = true;
      continue;
    }
    // toupper and tolower are undefined for negative values, which a plain char above 127 may
    // have.
    const auto c = static_cast<unsigned char>(ch);
    name += static_cast<char>(wordStart ? std::toupper(c) : std::tolower(c));
    wordStart = false;
  }
  return name;
}

// Does its work once; later calls return at once, even when the first one ended in an exception.
// If the image of ZOOM_IN were missing, PAN and PANNING would be loaded, 102 would have a name but
// no image, and the entries after it would have neither.
void InitCursorCatalogue() {
  TCatalogue& catalogue = Catalogue();
  if (catalogue.Initialised) return;
  // Set first: a missing image stops the start, and a second call must not
  // register the names again.
  catalogue.Initialised = true;
  // Called through a function outside the namespace, because Q_INIT_RESOURCE cannot be used inside
  // one. Without it the images are not found and the first load below throws.
  InitCursorResources();
  // Standard names come first, so a search from the front of CursorNames meets them before the
  // program's own.
  for (const TStandardName& s : kStandardNames) RegisterCursorName(s.Number, s.Name);
  for (const TOwnCursor& c : OwnCursors()) LoadNamedCursor(c.Number, c.Key);
}

// Appends without looking for an earlier entry; calling it twice lists the name twice.
void RegisterCursorName(TCursor number, std::string_view name) {
  Catalogue().Names.emplace_back(std::string(name), number);
}

// Takes keys outside OwnCursors as well, provided the resources hold their image. The name is
// registered before the image is tried, so it stays in the list when this throws.
void LoadNamedCursor(TCursor number, std::string_view key) {
  RegisterCursorName(number, CursorNameFromKey(key));
  // The key goes in unchanged and resource paths are case-sensitive: PAN is looked up as
  // :/cursors/CURSOR_PAN.png.
  const std::string resource = "CURSOR_" + std::string(key);
  QPixmap image(QString::fromStdString(":/cursors/" + resource + ".png"));
  // A missing file and one Qt cannot decode both give a null pixmap, so either ends here.
  if (image.isNull()) throw ECursorResourceMissing(resource);
  // Hot spots are fixed per key; a key outside the catalogue points with
  // its top-left pixel.
  const TOwnCursor* own = FindOwnCursor(key);
  // Assignment through the index replaces an earlier cursor of this number, where insert would
  // keep the old one.
  Catalogue().Table[number] = QCursor(image, own ? own->HotX : 0, own ? own->HotY : 0);
}

// Returns the live list, not a copy: registering another name may move its elements, so don't hold
// iterators or references to them across a load.
const std::vector<std::pair<std::string, TCursor>>& CursorNames() { return Catalogue().Names; }

// Accepts any number and never throws for an unknown one. After initialisation 100 gives the PAN
// image, -21 gives shape 21, the pointing hand, and 999 gives the arrow.
QCursor ScreenCursor(TCursor number) {
  const auto& table = Catalogue().Table;
  if (auto it = table.find(number); it != table.end()) return it->second;
  // The bounds match the shape table, whose last index is 22; the sign is turned to get the index.
  if (number <= 0 && number >= -22) return QCursor(kStandardShapes[-number]);
  return QCursor(Qt::ArrowCursor);
}

}  // namespace orvix
