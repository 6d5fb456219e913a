#pragma once
// User-visible texts of the settings storage (UTF-8).

namespace orvix::storage_texts {

// A settings file could not be written; the file's path follows.
inline constexpr const char* WriteFailed = "Не удалось сохранить настройки в файл ";

// Refused properties of a storage manager; %s stands for the refused value.
// Lines of one message are joined by a carriage return.
inline constexpr const char* ManagerNameEmpty = "Менеджер хранилищ не может иметь пустое имя";
inline constexpr const char* ManagerNameUsed = "Имя менеджера хранилищ \"%s\" уже используется";
inline constexpr const char* CompanyInvalid = "Недопустимый название компании \"%s\"";
inline constexpr const char* ProductInvalid = "Недопустимый название продукта \"%s\"";
inline constexpr const char* NameWithoutBackslash = "(название не должно включать символ \"\\\")";
inline constexpr const char* VersionInvalid = "Недопустимая версия продукта \"%s\"";
inline constexpr const char* VersionWithoutBackslash = "(версия не должна включать символ \"\\\")";
inline constexpr const char* PluginInvalid = "Недопустимое имя встраиваемого модуля \"%s\"";
inline constexpr const char* PluginWithoutBackslash = "(имя не должно включать символ \"\\\")";
inline constexpr const char* SectionInvalid = "Недопустимая секция в реестре \"%s\"";
inline constexpr const char* SectionEdges = "(секция не должно включать символ \"\\\" вначале и";
inline constexpr const char* SectionDoubled = "в конце строки, а также двойных символов \"\\\\\")";

}  // namespace orvix::storage_texts
