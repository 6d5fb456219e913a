#pragma once
// Text helpers of the property persistence: property paths ("ListView.Width"),
// trimming, and words of a text separated by any run of delimiter characters.

#include <QString>

namespace orvix {

// Removes leading and trailing blanks and control characters (codes up to 32).
QString TrimText(const QString& text);

// Splits "Component.Property" at the first point into trimmed parts; true only
// when both parts are non-empty.
bool SplitPropPath(const QString& entry, QString& componentName, QString& propName);

// "Component.Property", or the empty text when either part is empty.
QString JoinPropPath(const QString& componentName, const QString& propName);

// A word is a maximal run of characters not in Delimiters.
int CountWords(const QString& text, const QString& delimiters);
// 1-based position of the N-th word (N from 1), 0 when there is none.
int FindWordStart(int n, const QString& text, const QString& delimiters);
// The N-th word (N from 1), empty when there is none.
QString GetWord(int n, const QString& text, const QString& delimiters);

}  // namespace orvix
