/*
 * Supplies the command's usage line, refusals and warnings, some of them as printf formats whose
 * %s slots must match the caller's arguments in number and order.
 */
#pragma once
// Messages of `orvix export-web` (UTF-8).

namespace orvix::tool::export_web_texts {

inline constexpr const char* kUsage = "использование: orvix export-web MAP -o MAP.html [--password PASSWORD]";
inline constexpr const char* kUnknownOption = "неизвестный параметр «%s»";
inline constexpr const char* kMissingValue = "у параметра «%s» нет значения";
inline constexpr const char* kNoPage =
    "эта сборка orvix сделана без веб-страницы (при сборке не было node и npm): установите их (scripts/setup) и "
    "соберите заново";
// Takes the output path, then the system's reason.
inline constexpr const char* kCannotWrite = "не удаётся записать «%s»: %s";
inline constexpr const char* kBadPicture = "рисунок слоя «%s» повреждён и пропущен: %s";
inline constexpr const char* kNoCrypto = "не удалось зашифровать карту";

}  // namespace orvix::tool::export_web_texts
