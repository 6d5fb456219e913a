#pragma once

// The toolbars' user-visible texts, all in one place (UTF-8).

namespace orvix::toolbar_texts {

// The section name in the error about a layout written by a newer program.
inline constexpr const char* LayoutSectionName = "панель инструментов";
inline constexpr const char* UnknownToolbarKind = "Ошибка чтения из потока: неизвестный вид панели инструментов";

// The toolbars menu.
inline constexpr const char* MenuLayout = "&Раскладка";
inline constexpr const char* MenuDefaultLayout = "По у&молчанию";
inline constexpr const char* MenuSwitchOff = "В&ыключить все";
inline constexpr const char* MenuSwitchOn = "&Включить все";

}  // namespace orvix::toolbar_texts
