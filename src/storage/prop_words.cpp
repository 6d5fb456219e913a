/*
 * Scans text by hand for property storage: trimming it, taking "Component.Property" paths apart
 * and putting them together, and picking out words. Counting and finding use the same scan, in
 * which a word begins at each non-delimiter that follows a delimiter or the start of the text.
 * GetWord takes the start found that way and runs on to the next delimiter.
 */
#include "storage/prop_words.h"

namespace orvix {

namespace {

bool IsBlankOrControl(QChar C) { return C.unicode() <= u' '; }

}  // namespace

QString TrimText(const QString& Text) {
  qsizetype first = 0;
  qsizetype last = Text.size();
  while (first < last && IsBlankOrControl(Text[first])) ++first;
  while (last > first && IsBlankOrControl(Text[last - 1])) --last;
  return Text.mid(first, last - first);
}

bool SplitPropPath(const QString& Entry, QString& ComponentName, QString& PropName) {
  const qsizetype point = Entry.indexOf(u'.');
  if (point < 0) return false;
  // Both outputs are written before the check, so "A." returns false yet sets ComponentName to
  // "A".
  ComponentName = TrimText(Entry.left(point));
  PropName = TrimText(Entry.mid(point + 1));
  return !ComponentName.isEmpty() && !PropName.isEmpty();
}

QString JoinPropPath(const QString& ComponentName, const QString& PropName) {
  if (ComponentName.isEmpty() || PropName.isEmpty()) return {};
  return ComponentName + u'.' + PropName;
}

int FindWordStart(int N, const QString& Text, const QString& Delimiters) {
  int count = 0;
  bool inWord = false;
  for (qsizetype i = 0; i < Text.size(); ++i) {
    const bool delimiter = Delimiters.contains(Text[i]);
    // For N = 2, "ab,,cd" and "," the count reaches 2 at index 4, so 5 is returned.
    if (!delimiter && !inWord && ++count == N) return static_cast<int>(i) + 1;
    inWord = !delimiter;
  }
  return 0;
}

int CountWords(const QString& Text, const QString& Delimiters) {
  int count = 0;
  bool inWord = false;
  for (const QChar c : Text) {
    const bool delimiter = Delimiters.contains(c);
    if (!delimiter && !inWord) ++count;
    inWord = !delimiter;
  }
  return count;
}

QString GetWord(int N, const QString& Text, const QString& Delimiters) {
  const int start = FindWordStart(N, Text, Delimiters);
  if (start == 0) return {};
  qsizetype end = start - 1;
  while (end < Text.size() && !Delimiters.contains(Text[end])) ++end;
  return Text.mid(start - 1, end - (start - 1));
}

}  // namespace orvix
