#pragma once
// What the launcher tells its user. Each message is followed by the file or
// the system's reason.

namespace orvix::launcher_texts {

inline constexpr const char* kNoBundle =
    "Файл программы повреждён: в нём нет библиотек переносимой версии.";
inline constexpr const char* kDamagedBundle =
    "Файл программы повреждён: библиотеки переносимой версии не читаются. Получите файл заново.";
inline constexpr const char* kCannotUnpack = "Не удалось распаковать программу в папку";
inline constexpr const char* kCannotStart = "Не удалось запустить программу";
inline constexpr const char* kUnsafeCache =
    "Папка кэша программы небезопасна (чужая, доступна другим на запись или ссылка), программа не запущена:";
inline constexpr const char* kCannotUseCache = "Не удалось открыть папку кэша программы";
inline constexpr const char* kNoHome =
    "Не найдена домашняя папка пользователя для кэша программы: задайте HOME или XDG_CACHE_HOME.";
inline constexpr const char* kNoAbout = "Сведения о библиотеках не найдены в";

}  // namespace orvix::launcher_texts
