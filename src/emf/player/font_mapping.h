#pragma once
// Which installed family stands in for a face name that pictures made on
// Windows ask for.

#include <QString>
#include <QStringList>

namespace orvix::emf {

// Families to try for `face`, best first; always ends with a family that exists.
QStringList SubstituteFamilies(const QString& face, bool fixedPitch, bool serif);

// False when `text` has a letter of a script no installed font covers. Such
// text is drawn without font fallback: searching every installed font for
// the script finds nothing and costs a hundred milliseconds.
bool ScriptsInstalled(const QString& text);

}  // namespace orvix::emf
