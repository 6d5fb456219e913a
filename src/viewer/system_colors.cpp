#include "viewer/system_colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace orvix {
namespace {

// The palette role that stands for each numbered system colour.
QPalette::ColorRole RoleOfSystemColor(uint8_t number, QPalette::ColorGroup& group) {
  group = QPalette::Active;
  switch (number) {
    case 5: return QPalette::Base;                 // window
    case 6: return QPalette::Shadow;               // window frame
    case 7: case 8: return QPalette::WindowText;   // menu text, window text
    case 13: case 29: return QPalette::Highlight;  // highlight, menu highlight
    case 14: return QPalette::HighlightedText;
    case 16: case 21: return QPalette::Dark;       // button shadow, dark shadow
    case 17: group = QPalette::Disabled; return QPalette::WindowText;  // grey text
    case 18: return QPalette::ButtonText;
    case 20: case 22: return QPalette::Light;      // button highlight, light
    case 23: return QPalette::ToolTipText;
    case 24: return QPalette::ToolTipBase;
    case 26: return QPalette::Link;                // hot light
    default: return QPalette::Window;              // faces, menus, bars, workspace
  }
}

}  // namespace

QColor ColorFromMapValue(uint32_t value) {
  if ((value >> 24) == 0xFF) {
    QPalette::ColorGroup group;
    const QPalette::ColorRole role = RoleOfSystemColor(uint8_t(value & 0xFF), group);
    return QGuiApplication::palette().color(group, role);
  }
  return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

}  // namespace orvix
