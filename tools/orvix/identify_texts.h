/*
 * Strings handed to Fail; all but the usage text are printf formats whose placeholders must match
 * the callers' arguments in order and type.
 */
#pragma once
// Messages of `orvix identify` (UTF-8).

namespace orvix::tool::identify_texts {

inline constexpr const char* kUsage =
    "использование: orvix identify MAP --scale S [--layer N] [--password PASSWORD] [X Y]\n"
    "       orvix identify MAP --measure [--password PASSWORD] X1 Y1 X2 Y2 [X3 Y3 ...]";
inline constexpr const char* kUnknownOption = "неизвестный параметр «%s»";
inline constexpr const char* kMissingValue = "у параметра «%s» нет значения";
inline constexpr const char* kBadScale = "неверный масштаб «%s»: нужно положительное число точек на единицу карты";
inline constexpr const char* kBadLayer = "неверный номер слоя «%s»: нужно целое число от 0";
// Takes the requested layer, the count and the count less one: 5, 3, 2 for layer 5 of 3.
inline constexpr const char* kLayerOutOfRange = "слоя %d нет: в карте слоёв %d (номера от 0 до %d)";
inline constexpr const char* kBadNumber = "неверное число «%s»";
// The size_t line number counts from 1, blank lines included.
inline constexpr const char* kBadLine = "строка %zu: нужно «X Y», а не «%s»";

}  // namespace orvix::tool::identify_texts
