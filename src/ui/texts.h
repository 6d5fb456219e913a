#pragma once
// User-visible texts of the UI support folder (UTF-8).

namespace orvix::ui_texts {

// A cursor image is not among the program's resources: prefix and suffix
// around the quoted resource name.
inline constexpr const char* kCursorMissingPrefix = "Курсор ";
inline constexpr const char* kCursorMissingSuffix = " в ресурсе отсутствует.";

// A second hint manager is refused.
inline constexpr const char* kHintManagerExists = "Более одного объекта THintManager не допустимо";

}  // namespace orvix::ui_texts
