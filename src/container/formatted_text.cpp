/*
 * Strips the dollar codes in one pass, copying ordinary characters and looking one character ahead
 * at each dollar sign.
 */
#include "container/formatted_text.h"

namespace orvix {

QString FormattedToPlainText(const QString& Text) {
  if (!Text.contains(u'$')) return Text;
  QString plain;
  plain.reserve(Text.size());
  for (qsizetype i = 0; i < Text.size(); ++i) {
    const QChar c = Text[i];
    const QChar code = i + 1 < Text.size() ? Text[i + 1] : QChar();
    if (c != u'$' || code.isNull()) {
      plain += c;
      continue;
    }
    switch (code.unicode()) {
      case u'$': plain += u'$'; break;
      case u'N': case u'n': plain += u'\n'; break;
      case u'B': case u'b': case u'I': case u'i': case u'U': case u'u': break;
      // This continue skips the extra step below, so the character after an unknown code is still
      // copied: "$5" stays "$5".
      default: plain += c; continue;
    }
    ++i;
  }
  return plain;
}

}  // namespace orvix
