#pragma once
// Which installed font stands in for a logical font that pictures made on
// Windows ask for.

#include "emf/emf_display_list.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace orvix::emf {

// Families to try for `face`, best first; always ends with a family that exists.
QStringList SubstituteFamilies(const QString& face, bool fixedPitch, bool serif);

// The font drawing a logical font, and its em in painter pixels before the
// pixel size rounds it.
struct TMappedFont {
  QFont Font;
  double Em;
};

// The font drawing `font` at `scaleX` x `scaleY` painter pixels per logical
// unit, without its escapement, underline and strikeout (placed strings get
// those along their own advances).
TMappedFont MappedFont(const TEmfFont& font, double scaleX, double scaleY);

// False when `text` has a letter of a script no installed font covers. Such
// text is drawn without font fallback: searching every installed font for
// the script finds nothing and costs a hundred milliseconds.
bool ScriptsInstalled(const QString& text);

}  // namespace orvix::emf
