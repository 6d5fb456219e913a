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
inline constexpr const char* HelpMeasuringHeading = "При измерении расстояний и площадей:";
inline constexpr const char* HelpOtherHeading = "Прочие команды:";
inline constexpr const char* ButtonClose = "Закрыть";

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


// Printing. The notice is the bottom line of every printed page.
inline constexpr const char* PrintNotice = "Напечатано программой OrvixViewer, ООО \"ОрвиксСофт\"";
inline constexpr const char* PrintStartFailed = "Не удалось начать печать";
inline constexpr const char* PrintFailed = "Ошибка печати";
inline constexpr const char* PrintPreviewCaption = "Предварительный просмотр";

// Failures without a message of their own.
inline constexpr const char* OutOfMemory = "Недостаточно памяти";
inline constexpr const char* UnknownFailure = "Неизвестная ошибка";

// Main window.
inline constexpr const char* DesignCaption = "OrvixViewer";
inline constexpr const char* NoMapResource = "Ресурс ORVIX_VIEWER_DATA не найден";
// A map that could not be read: what happened and what to do, then the cause.
inline constexpr const char* MapDamagedFormat =
    "Файл карты повреждён или не полностью скопирован: %1. Скопируйте файл заново и запустите копию.";
inline constexpr const char* MapDamaged =
    "Файл карты повреждён или не полностью скопирован. Скопируйте файл заново и запустите копию.";
inline constexpr const char* MapTooNewFormat =
    "Карта %1 записана более новой версией программы. Откройте её новой версией OrvixViewer.";
inline constexpr const char* MapTooNew =
    "Карта записана более новой версией программы. Откройте её новой версией OrvixViewer.";
inline constexpr const char* MapNoMemory = "Для чтения карты не хватает памяти. Закройте другие программы и запустите карту снова.";
inline constexpr const char* MapFailureCauseFormat = "Причина: %1";
inline constexpr const char* MapNotReadCaption = "OrvixViewer: карта не прочитана";
inline constexpr const char* FullTextsDamaged =
    "Полные тексты карты повреждены: названия показаны в упрощённой записи";
inline constexpr const char* StatusPositionInitial = "X: 0; Y:0";
// Filled with the flat position, three decimals.
inline constexpr const char* StatusPositionFormat = "X = %1; Y = %2";
inline constexpr const char* StatusDistanceFormat = "Длина = %1, последний сегмент = %2";
inline constexpr const char* StatusSquareFormat = "Площадь = %1, периметр = %2";

inline constexpr const char* MenuMap = "&Карта";
inline constexpr const char* MenuMode = "&Режим";
inline constexpr const char* MenuView = "&Вид";
inline constexpr const char* MenuToolbars = "Панели &инструментов";
inline constexpr const char* MenuHelp = "&?";

inline constexpr const char* ToolbarMode = "Режим";
inline constexpr const char* ToolbarMap = "Карта";
inline constexpr const char* ToolbarHelp = "Помощь";

// One action of the main window: caption, hint (null: none), image (-1: none),
// shortcut and a second one, in Qt's portable key names.
struct TActionText {
  const char* Caption;
  const char* Hint;
  int ImageIndex;
  const char* ShortCut;
  const char* ShortCut2 = nullptr;
};

inline constexpr TActionText ActionModeInfo{"&Информация по объектам", "Информация по объектам", 2, "F"};
inline constexpr TActionText ActionModeZoomIn{"У&величение изображения", "Увеличение изображения", 3, "I"};
inline constexpr TActionText ActionModeZoomOut{"У&меньшение изображения", "Уменьшение изображения", 4, "O"};
inline constexpr TActionText ActionModePan{"Перемещение &изображения", "Перемещение изображения", 5, "P"};
inline constexpr TActionText ActionModeDistance{"Измерение &расстояний", "Измерение расстояний", 6, "D"};
inline constexpr TActionText ActionModeSquare{"Измерение &площадей", "Измерение площадей", 7, "S"};
// The actions that choose the modes, in the order of the mode table.
inline constexpr const TActionText* ModeActions[] = {&ActionModeInfo, &ActionModeZoomIn,   &ActionModeZoomOut,
                                                     &ActionModePan,  &ActionModeDistance, &ActionModeSquare};
inline constexpr TActionText ActionHelpAbout{"О &программе...", "О программе", 12, "Ctrl+F1"};
inline constexpr TActionText ActionHelpHelp{"&Помощь", "Помощь", 10, "F1"};
inline constexpr TActionText ActionMapZoomIn{"У&величить сейчас", "Увеличить сейчас", 17, "Ctrl+I"};
inline constexpr TActionText ActionMapZoomOut{"У&меньшить сейчас", "Уменьшить сейчас", 16, "Ctrl+O"};
inline constexpr TActionText ActionMapZoomToMap{"Вписать всю &карту", "Вписать всю карту", 13, "Ctrl+M"};
inline constexpr TActionText ActionPrint{"&Печать", "Печать", 0, "Ctrl+P"};
inline constexpr TActionText ActionMapPrintPreview{"Предварительный п&росмотр...", "Предварительный просмотр печати",
                                                    0, nullptr};
inline constexpr TActionText ActionMapLastView{"Предыдущий &вид", nullptr, 15, "Backspace", "Alt+Left"};
inline constexpr TActionText ActionViewStatusbar{"Строка &статуса", nullptr, -1, nullptr};
inline constexpr TActionText ActionCommonExit{"Вы&ход", nullptr, 22, "Alt+X"};


// Finding objects, going to a point, the scale on screen.
inline constexpr TActionText ActionMapFind{"&Найти...", "Найти объект по названию", 25, "Ctrl+F"};
inline constexpr TActionText ActionMapGoTo{"Перейти к &координатам...", "Перейти к точке по координатам", 26,
                                          "Ctrl+G"};
inline constexpr TActionText ActionMapNextView{"С&ледующий вид", "Следующий вид", 27, "Alt+Right", "Shift+Backspace"};
inline constexpr TActionText ActionMapCopyInfo{"&Копировать информацию", "Копировать информацию об объектах под указателем", -1, "Ctrl+C"};
inline constexpr TActionText ActionMapCopyImage{"Копировать карту как &рисунок", "Копировать видимую часть карты как рисунок", -1,
                                               "Ctrl+Shift+C"};
inline constexpr const char* CopyPositionCaption = "Копировать координаты";
inline constexpr TActionText ActionViewScaleBar{"&Масштабная линейка", nullptr, -1, nullptr};

// Where on the Earth: the pointer's coordinates and measures on the ellipsoid.
inline constexpr const char* MenuPositionNotation = "&Координаты указателя";
inline constexpr TActionText ActionViewDegrees{"В &градусах", nullptr, -1, nullptr};
inline constexpr TActionText ActionViewDegreesMinutes{"В градусах, &минутах, секундах", nullptr, -1, nullptr};
inline constexpr TActionText ActionViewMapUnits{"В &единицах карты", nullptr, -1, nullptr};
inline constexpr TActionText ActionModeMeasureOnPlane{"Измерять на п&лоскости карты",
                                                     "Измерять в плоскости проекции, а не на эллипсоиде", -1, nullptr};
// %1 latitude, %2 longitude, each with its hemisphere.
inline constexpr const char* StatusGeoPositionFormat = "%1; %2";
inline constexpr const char* HemisphereNorth = "с. ш.";
inline constexpr const char* HemisphereSouth = "ю. ш.";
inline constexpr const char* HemisphereEast = "в. д.";
inline constexpr const char* HemisphereWest = "з. д.";
// Appended to a measure's text: which figures are shown.
inline constexpr const char* MeasuredOnEllipsoid = " (на эллипсоиде)";
inline constexpr const char* MeasuredOnPlane = " (на плоскости карты)";
inline constexpr const char* StatusAzimuthFormat = ", азимут = %1°";
inline constexpr const char* PrintScaleFormat = "Масштаб %1";
inline constexpr const char* GoToLongitude = "Долгота:";
inline constexpr const char* GoToLatitude = "Широта:";
inline constexpr const char* GoToOffMap = "Точка с такими координатами лежит вне карты";

// One row of the help window: the keys of an action (its image beside them)
// and then the keys the map itself answers with the same effect; a row
// without an action shows only the map's keys, without an image.
struct THelpRowText {
  const TActionText* Action;
  const char* Description;
  const char* MapKeys = nullptr;
};

inline constexpr THelpRowText HelpModeRows[] = {
    {&ActionModeInfo, "Получение информации по объектам"}, {&ActionModeZoomIn, "Увеличение изображения"},
    {&ActionModeZoomOut, "Уменьшение изображения"},        {&ActionModePan, "Перемещение изображения"},
    {&ActionModeDistance, "Измерение расстояний"},         {&ActionModeSquare, "Измерение площадей"},
};
inline constexpr THelpRowText HelpNavigationRows[] = {
    {&ActionMapZoomIn, "Увеличить изображение на 25%", "+"},
    {&ActionMapZoomOut, "Уменьшить изображение на 25%", "−"},
    {&ActionMapZoomToMap, "Вписать всю карту в окно", "Home"},
    {&ActionMapLastView, "Вернуться к предыдущему виду на карту"},
    {&ActionMapNextView, "Перейти к следующему виду на карту"},
    {nullptr, "Сдвинуть карту на десятую часть окна", "←, ↑, →, ↓"},
    {nullptr, "Сдвинуть карту на целое окно", "Shift+стрелка"},
    {nullptr, "Увеличить или уменьшить у указателя", "Колесо мыши"},
    {nullptr, "Сдвинуть карту вверх-вниз, влево-вправо", "Shift+колесо, Ctrl+колесо"},
    {nullptr, "Перетащить карту", "Правая или средняя кнопка"},
    {&ActionMapFind, "Найти объект по названию"},
    {&ActionMapGoTo, "Перейти к точке по координатам"},
};
inline constexpr THelpRowText HelpMeasuringRows[] = {
    {nullptr, "Закончить (или правая кнопка мыши)", "Enter"},
    {nullptr, "Убрать последнюю точку", "BkSp"},
    {nullptr, "Отменить измерение", "Esc"},
    {nullptr, "Направление шагами по 15°", "Ctrl"},
    {nullptr, "Следующая точка по координатам", "Пробел"},
    {nullptr, "Меню ввода точек", "Shift+правая кнопка"},
};
inline constexpr THelpRowText HelpOtherRows[] = {
    {&ActionHelpHelp, "Краткая подсказка (данное окно)"},
    {&ActionHelpAbout, "Информация о программе"},
    {&ActionPrint, "Печать текущего видимого фрагмента карты"},
    {&ActionMapCopyInfo, "Копировать информацию об объектах под указателем"},
    {&ActionMapCopyImage, "Копировать видимую часть карты как рисунок"},
    {&ActionCommonExit, "Выход из программы"},
};

inline constexpr const char* FindCaption = "Поиск объектов";
inline constexpr const char* FindPrompt = "Название:";
// Filled with the object's text and its layer's name.
inline constexpr const char* FindMatchFormat = "%1 — %2";
inline constexpr const char* FindNothing = "Ничего не найдено";
// Filled with the number of matches shown.
inline constexpr const char* FindCountFormat = "Найдено: %1";
inline constexpr const char* FindTruncatedFormat = "Показаны первые %1; уточните запрос";
inline constexpr const char* GoToCaption = "Перейти к координатам";
inline constexpr const char* TrackPointCaption = "Точка по координатам";
// Filled with a number in the user's notation.
inline constexpr const char* GoToHintDegreesFormat =
    "Градусы: %1 или 48°51'24\" или 48 51 24 N;\nобе сразу: 48 51 N 2 21 E";
inline constexpr const char* GoToEmptyFormat = "Не задана координата %1";
inline constexpr const char* GoToNotNumberFormat = "Координата %1: «%2» не является числом";
inline constexpr const char* GoToMinutesFormat = "Координата %1: минуты и секунды должны быть меньше 60";
inline constexpr const char* GoToRangeFormat = "Координата %1 должна быть от %2 до %3";
inline constexpr const char* GoToOutsideFormat = "Точка вне карты: координата %1 должна быть от %2 до %3";

}  // namespace orvix::texts
