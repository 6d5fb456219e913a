#pragma once
// User-visible texts of the settings storage (UTF-8).

namespace orvix::storage_texts {

// A settings file could not be written; the file's path follows.
inline constexpr const char* kWriteFailed = "Не удалось сохранить настройки в файл ";

// Refused properties of a storage manager; %s stands for the refused value.
// Lines of one message are joined by a carriage return.
inline constexpr const char* kManagerNameEmpty = "Менеджер хранилищ не может иметь пустое имя";
inline constexpr const char* kManagerNameUsed = "Имя менеджера хранилищ \"%s\" уже используется";
inline constexpr const char* kCompanyInvalid = "Недопустимый название компании \"%s\"";
inline constexpr const char* kProductInvalid = "Недопустимый название продукта \"%s\"";
inline constexpr const char* kNameWithoutBackslash = "(название не должно включать символ \"\\\")";
inline constexpr const char* kVersionInvalid = "Недопустимая версия продукта \"%s\"";
inline constexpr const char* kVersionWithoutBackslash = "(версия не должна включать символ \"\\\")";
inline constexpr const char* kPluginInvalid = "Недопустимое имя встраиваемого модуля \"%s\"";
inline constexpr const char* kPluginWithoutBackslash = "(имя не должно включать символ \"\\\")";
inline constexpr const char* kSectionInvalid = "Недопустимая секция в реестре \"%s\"";
inline constexpr const char* kSectionEdges = "(секция не должно включать символ \"\\\" вначале и";
inline constexpr const char* kSectionDoubled = "в конце строки, а также двойных символов \"\\\\\")";

}  // namespace orvix::storage_texts
