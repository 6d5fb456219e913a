#include "viewer/shown_text.h"

#include "viewer/map_text.h"

namespace orvix {
namespace {

const QChar kEllipsis(0x2026);

}  // namespace

QString ShownMapText(std::string_view cp1251, int maxChars) {
  // One byte is one character in the code page.
  if (cp1251.size() <= size_t(maxChars)) return MapText(cp1251);
  return MapText(cp1251.substr(0, size_t(maxChars - 1))) + kEllipsis;
}

QString ShownText(const QString& text, int maxChars) {
  if (text.size() <= maxChars) return text;
  qsizetype cut = maxChars - 1;
  if (cut > 0 && text[cut - 1].isHighSurrogate()) --cut;  // never half a character
  return text.left(cut) + kEllipsis;
}

}  // namespace orvix
