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

QString ShownUtf8Text(std::string_view utf8, int maxChars) {
  // A character takes at most four bytes (two UTF-16 units); one more shows the cut.
  const size_t room = size_t(maxChars) * 4 + 4;
  if (utf8.size() > room) {
    utf8 = utf8.substr(0, room);
    while (!utf8.empty() && (static_cast<unsigned char>(utf8.back()) & 0xC0) == 0x80) utf8.remove_suffix(1);
    if (!utf8.empty()) utf8.remove_suffix(1);
  }
  return ShownText(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())), maxChars);
}

QString ShownText(const QString& text, int maxChars) {
  if (text.size() <= maxChars) return text;
  qsizetype cut = maxChars - 1;
  if (cut > 0 && text[cut - 1].isHighSurrogate()) --cut;  // never half a character
  return text.left(cut) + kEllipsis;
}

}  // namespace orvix
