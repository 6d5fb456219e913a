#pragma once
// Texts of the map may be megabytes long (the format allows 8 MB strings);
// the window system and the widgets see at most a sane length of them,
// elided with "…". The document keeps them whole.

#include <string_view>

#include <QString>

namespace orvix {

// Window titles, list items, tooltips (characters).
inline constexpr int kShortShownLength = 256;
// Message boxes and the information bubble.
inline constexpr int kLongShownLength = 4096;

// A map text (Windows-1251 bytes) for display; only what is shown is converted.
QString ShownMapText(std::string_view cp1251, int maxChars = kShortShownLength);
// A UTF-8 text for display, cut the same way; only what is shown is converted.
QString ShownUtf8Text(std::string_view utf8, int maxChars = kLongShownLength);
// A text already converted, cut the same way.
QString ShownText(const QString& text, int maxChars = kLongShownLength);

}  // namespace orvix
