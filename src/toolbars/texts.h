#pragma once

// The toolbars' user-visible texts, all in one place (UTF-8).

namespace orvix::toolbar_texts {

// The section name in the error about a layout written by a newer program.
inline constexpr const char* kLayoutSectionName = "панель инструментов";
inline constexpr const char* kUnknownToolbarKind = "Ошибка чтения из потока: неизвестный вид панели инструментов";

// The toolbars menu.
inline constexpr const char* kMenuLayout = "&Раскладка";
inline constexpr const char* kMenuDefaultLayout = "По у&молчанию";
inline constexpr const char* kMenuSwitchOff = "В&ыключить все";
inline constexpr const char* kMenuSwitchOn = "&Включить все";

}  // namespace orvix::toolbar_texts
