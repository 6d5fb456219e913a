/*
 * Scans texts for the property storage: it trims them, splits and joins property paths, and finds
 * words between delimiters. The functions keep no state. CountWords and FindWordStart detect a
 * word's start in the same way, so GetWord finds a word for every number from 1 to the count.
 */
#include "storage/prop_words.h"

namespace orvix {

namespace {

bool IsBlankOrControl(QChar c) { return c.unicode() <= u' '; }

}  // namespace

QString TrimText(const QString& text) {
  qsizetype first = 0;
  // One past the last character kept. For an all-blank text the first loop runs up to it and the
  // result is empty.
  qsizetype last = text.size();
  while (first < last && IsBlankOrControl(text[first])) ++first;
  while (last > first && IsBlankOrControl(text[last - 1])) --last;
  return text.mid(first, last - first);
}

// Later points stay in the property part: "A.B.C" gives "A" and "B.C". Without a point the output
// arguments are left untouched.
bool SplitPropPath(const QString& entry, QString& componentName, QString& propName) {
  const qsizetype point = entry.indexOf(u'.');
  if (point < 0) return false;
  componentName = TrimText(entry.left(point));
  propName = TrimText(entry.mid(point + 1));
  return !componentName.isEmpty() && !propName.isEmpty();
}

QString JoinPropPath(const QString& componentName, const QString& propName) {
  if (componentName.isEmpty() || propName.isEmpty()) return {};
  return componentName + u'.' + propName;
}

int FindWordStart(int n, const QString& text, const QString& delimiters) {
  int count = 0;
  bool inWord = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const bool delimiter = delimiters.contains(text[i]);
    // The count grows only at the first character of a word. In "[a,c]" with brackets and comma as
    // delimiters, word 2 starts at index 3, so 4 is returned.
    if (!delimiter && !inWord && ++count == n) return static_cast<int>(i) + 1;
    inWord = !delimiter;
  }
  return 0;
}

int CountWords(const QString& text, const QString& delimiters) {
  int count = 0;
  bool inWord = false;
  for (const QChar c : text) {
    const bool delimiter = delimiters.contains(c);
    if (!delimiter && !inWord) ++count;
    inWord = !delimiter;
  }
  return count;
}

QString GetWord(int n, const QString& text, const QString& delimiters) {
  const int start = FindWordStart(n, text, delimiters);
  if (start == 0) return {};
  // Back to a 0-based index, since FindWordStart keeps 0 for "not found".
  qsizetype end = start - 1;
  while (end < text.size() && !delimiters.contains(text[end])) ++end;
  return text.mid(start - 1, end - (start - 1));
}

}  // namespace orvix
