#pragma once

// The viewer's user-visible texts, all in one place.

namespace orvix::texts {

// Password prompt.
inline constexpr const char* PasswordPrompt = "Пароль";
inline constexpr const char* PasswordWrong = "Пароль введен неправильно";
inline constexpr const char* ButtonOk = "OK";
inline constexpr const char* ButtonCancel = "Отмена";

// Help window.
inline constexpr const char* HelpCaption = "Подсказка";
inline constexpr const char* HelpModesHeading = "Выбор режимов работы с картой:";
inline constexpr const char* HelpNavigationHeading = "Команды навигации по карте:";
inline constexpr const char* HelpOtherHeading = "Прочие команды:";
inline constexpr const char* ButtonClose = "Закрыть";

/// One row of the help window: key, what it does, image in the action list.
struct THelpRowText {
  const char* Key;
  const char* Description;
  int ImageIndex;
};

inline constexpr THelpRowText HelpModeRows[] = {
    {"F:", "Получение информации по объектам", 2}, {"I:", "Увеличение изображения", 3},
    {"O:", "Уменьшение изображения", 4},           {"P:", "Перемещение изображения", 5},
    {"D:", "Измерение расстояний", 6},             {"S:", "Измерение площадей", 7},
};
inline constexpr THelpRowText HelpNavigationRows[] = {
    {"Ctrl+I:", "Увеличить изображение на 25%", 17},
    {"Ctrl+O:", "Уменьшить изображение на 25%", 16},
    {"Ctrl+M:", "Вписать всю карту в окно", 13},
    {"BkSp:", "Вернуться к предыдущему виду на карту", 15},
};
inline constexpr THelpRowText HelpOtherRows[] = {
    {"F1:", "Краткая подсказка (данное окно)", 10},
    {"Ctrl+F1:", "Информация о программе", 12},
    {"Ctrl+P:", "Печать текущего видимого фрагмента карты", 0},
};

// About window.
inline constexpr const char* AboutCaption = "О программе";
inline constexpr const char* AboutLinkHintLine1 = "Вызов в браузере Интернет";
inline constexpr const char* AboutLinkHintLine2 = "сайта ООО \"ОрвиксСофт\"";
inline constexpr const char* AboutProduct = "OrvixViewer";
inline constexpr const char* AboutMaker = "ООО \"ОрвиксСофт\"";
inline constexpr const char* AboutSubtitle = "Просмотр электронных карт";
inline constexpr const char* AboutVersion = "Версия 5.0";
inline constexpr const char* AboutNotice = "Распространяется вместе с картой.";

// Web links.
inline constexpr const char* NoBrowserInstalled = "Не найден ни один установленный браузер Интернет";
inline constexpr const char* BrowserStartFailed = "Ошибка запуска браузера Интернет";
inline constexpr const char* MailFailed = "Ошибка работы с электронной почтой";

}  // namespace orvix::texts
