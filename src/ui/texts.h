#pragma once
// User-visible texts of the UI support folder (UTF-8).

namespace orvix::ui_texts {

// A cursor image is not among the program's resources: prefix and suffix
// around the quoted resource name.
inline constexpr const char* CursorMissingPrefix = "Курсор ";
inline constexpr const char* CursorMissingSuffix = " в ресурсе отсутствует.";

// A second hint manager is refused.
inline constexpr const char* HintManagerExists = "Более одного объекта THintManager не допустимо";

}  // namespace orvix::ui_texts
