#pragma once
// Which installed family stands in for a face name that pictures made on
// Windows ask for.

#include <QString>
#include <QStringList>

namespace orvix::emf {

// Families to try for `face`, best first; always ends with a family that exists.
QStringList SubstituteFamilies(const QString& face, bool fixedPitch, bool serif);

}  // namespace orvix::emf
