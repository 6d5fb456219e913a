/*
 * Strips the dollar codes in one pass, looking one character ahead; a dollar sign at the very end
 * has no code and is copied.
 */
#include "container/formatted_text.h"

namespace orvix {

QString FormattedToPlainText(const QString& text) {
  if (!text.contains(u'$')) return text;
  QString plain;
  plain.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    const QChar code = i + 1 < text.size() ? text[i + 1] : QChar();
    if (c != u'$' || code.isNull()) {
      plain += c;
      continue;
    }
    switch (code.unicode()) {
      case u'$': plain += u'$'; break;
      case u'N': case u'n': plain += u'\n'; break;
      case u'B': case u'b': case u'I': case u'i': case u'U': case u'u': break;
      // Skips the extra increment below, so the character after an unknown code is read again:
      // "$5" stays "$5".
      default: plain += c; continue;
    }
    ++i;
  }
  return plain;
}

}  // namespace orvix
