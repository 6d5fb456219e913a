#pragma once
// Messages of the commands that read a map they are given (UTF-8).

namespace orvix::tool::map_input_texts {

inline constexpr const char* kNeedsPassword = "карта «%s» защищена паролем: укажите его в --password";
inline constexpr const char* kWrongPassword = "неверный пароль карты «%s»";

}  // namespace orvix::tool::map_input_texts
