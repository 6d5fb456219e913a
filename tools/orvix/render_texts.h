/*
 * Holds the Russian wording that `orvix render` shows for its usage, its refused options and its
 * failures. Placeholders are in printf notation, so the arguments given with a message must match
 * it in number, order and type.
 */
#pragma once
// Messages of `orvix render` (UTF-8).

namespace orvix::tool::render_texts {

// Adjacent literals join into one text of three lines, one for each form of the command; the last
// ends without a line feed.
inline constexpr const char* kUsage =
    "использование: orvix render FILE.emf --size WxH [--view LEFT,TOP,RIGHT,BOTTOM] [--background #RRGGBB] -o OUT.png [--force]\n"
    "           или: orvix render MAP --print [--window WxH] [--view LEFT,TOP,RIGHT,BOTTOM] [--orientation auto|portrait|landscape] [--password PASSWORD] -o OUT.pdf [--force]\n"
    "           или: orvix render MAP --screen [--window WxH] [--view LEFT,TOP,RIGHT,BOTTOM] [--password PASSWORD] -o OUT.png [--force]";
// The bounds are plain text here and in kBadWindow, so a change of the accepted range has to be
// made in both.
inline constexpr const char* kBadSize = "неверный размер «%s»: нужно ШИРИНАxВЫСОТА, от 1 до 16384 точек по каждой стороне";
inline constexpr const char* kBadColour = "неверный цвет фона «%s»: нужно #RRGGBB";
inline constexpr const char* kBadWindow = "неверный размер окна «%s»: нужно ШИРИНАxВЫСОТА, от 1 до 16384 точек по каждой стороне";
inline constexpr const char* kBadView = "неверный вид «%s»: нужно ЛЕВО,ВЕРХ,ПРАВО,НИЗ, четыре числа через запятую, ширина и высота не нулевые";
inline constexpr const char* kBadOrientation = "неверная ориентация страницы «%s»: нужно portrait, landscape или auto";
inline constexpr const char* kUnknownOption = "неизвестный параметр «%s»";
inline constexpr const char* kMissingValue = "у параметра «%s» нет значения";
inline constexpr const char* kBadPicture = "«%s»: %s";
// Takes two integers, unlike the string placeholders of its neighbours.
inline constexpr const char* kNoMemory = "недостаточно памяти для изображения %dx%d";
inline constexpr const char* kCannotWriteBecause = "не удаётся записать «%s»: %s";
inline constexpr const char* kIncomplete = "файл записан не полностью";

}  // namespace orvix::tool::render_texts
