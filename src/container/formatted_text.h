#pragma once
// Formatted hint texts mark bold, italic and underlined runs and line breaks
// with dollar-sign codes; the map's bubbles show them as plain text.

#include <QString>

namespace orvix {

// "$B", "$I", "$U" and their lower-case ends are dropped, "$N" becomes a
// line break and "$$" one dollar sign. Any other dollar sign stays as it
// is, so that prices and the like in object texts survive; a text without
// a dollar sign is returned unchanged.
QString FormattedToPlainText(const QString& text);

}  // namespace orvix
