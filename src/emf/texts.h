#pragma once
// Russian texts of the EMF library (UTF-8).

namespace orvix::emf::texts {

inline constexpr const char* kTooShort = "Рисунок повреждён: данных меньше, чем заголовок метафайла";
inline constexpr const char* kNotEmf = "Данные не являются расширенным метафайлом (EMF)";
inline constexpr const char* kBadHeader = "Рисунок повреждён: неверный заголовок метафайла";
inline constexpr const char* kOutOfMemory = "Недостаточно памяти для разбора рисунка";

}  // namespace orvix::emf::texts
