/*
 * Holds the interface's strings as compile-time constants, with small tables that join them to
 * shortcuts and images. An action's text stands once in a TActionText; the mode list and the help
 * rows point to that same object, so a shortcut changed there reaches the tables too. The strings
 * are UTF-8 and become QString through fromUtf8, as simple_message.cpp does with kDesignCaption.
 * Those with %1, %2 are templates with numbered markers, so a rewording may reorder them. Being
 * inline constexpr, the constants can be included by many sources without clashing definitions.
 */
#pragma once

// The viewer's user-visible texts, all in one place.

namespace orvix::texts {

// Password prompt.
inline constexpr const char* kPasswordPrompt = "Пароль";
inline constexpr const char* kPasswordWrong = "Пароль введен неправильно";
inline constexpr const char* ButtonOk = "OK";
inline constexpr const char* ButtonCancel = "Отмена";

// Help window.
inline constexpr const char* kHelpCaption = "Подсказка";
// These four headings correspond to the four row tables further down: modes, navigation,
// measuring, other.
inline constexpr const char* kHelpModesHeading = "Выбор режимов работы с картой:";
inline constexpr const char* kHelpNavigationHeading = "Команды навигации по карте:";
inline constexpr const char* kHelpMeasuringHeading = "При измерении расстояний и площадей:";
inline constexpr const char* kHelpOtherHeading = "Прочие команды:";
inline constexpr const char* kButtonClose = "Закрыть";

// About window.
inline constexpr const char* kAboutCaption = "О программе";
// One sentence split over two constants: the second line carries on the grammar of the first, so
// reword them together.
inline constexpr const char* kAboutLinkHintLine1 = "Вызов в браузере Интернет";
inline constexpr const char* kAboutLinkHintLine2 = "сайта ООО \"ОрвиксСофт\"";
inline constexpr const char* kAboutProduct = "OrvixViewer";
inline constexpr const char* kAboutMaker = "ООО \"ОрвиксСофт\"";
inline constexpr const char* kAboutSubtitle = "Просмотр электронных карт";
inline constexpr const char* kAboutVersion = "Версия 5.0";
inline constexpr const char* kAboutNotice = "Распространяется вместе с картой.";

// Web links.
inline constexpr const char* kNoBrowserInstalled = "Не найден ни один установленный браузер Интернет";
inline constexpr const char* kBrowserStartFailed = "Ошибка запуска браузера Интернет";
inline constexpr const char* kMailFailed = "Ошибка работы с электронной почтой";


// Printing. The notice is the bottom line of every printed page.
inline constexpr const char* kPrintNotice = "Напечатано программой OrvixViewer, ООО \"ОрвиксСофт\"";
inline constexpr const char* kPrintStartFailed = "Не удалось начать печать";
inline constexpr const char* kPrintFailed = "Ошибка печати";
inline constexpr const char* kPrintPreviewCaption = "Предварительный просмотр";

// Failures without a message of their own.
inline constexpr const char* kOutOfMemory = "Недостаточно памяти";
inline constexpr const char* kUnknownFailure = "Неизвестная ошибка";

// Main window.
inline constexpr const char* kDesignCaption = "OrvixViewer";
inline constexpr const char* kNoMapResource = "Ресурс ORVIX_VIEWER_DATA не найден";
// A map that could not be read: what happened and what to do, then the cause.
inline constexpr const char* kMapDamagedFormat =
    "Файл карты повреждён или не полностью скопирован: %1. Скопируйте файл заново и запустите копию.";
// The same message without the %1 slot, so it can be shown as it stands when there is no cause to
// name.
inline constexpr const char* kMapDamaged =
    "Файл карты повреждён или не полностью скопирован. Скопируйте файл заново и запустите копию.";
// %1 stands between two words of the sentence; an empty value would leave a double space, which
// the variant without the marker avoids.
inline constexpr const char* kMapTooNewFormat =
    "Карта %1 записана более новой версией программы. Откройте её новой версией OrvixViewer.";
inline constexpr const char* kMapTooNew =
    "Карта записана более новой версией программы. Откройте её новой версией OrvixViewer.";
inline constexpr const char* kMapNoMemory = "Для чтения карты не хватает памяти. Закройте другие программы и запустите карту снова.";
inline constexpr const char* kMapFailureCauseFormat = "Причина: %1";
inline constexpr const char* kMapNotReadCaption = "OrvixViewer: карта не прочитана";
inline constexpr const char* kFullTextsDamaged =
    "Полные тексты карты повреждены: названия показаны в упрощённой записи";
// Complete as it stands, with no markers to fill, unlike the format after it.
inline constexpr const char* kStatusPositionInitial = "X: 0; Y:0";
// Filled with the flat position, three decimals.
inline constexpr const char* kStatusPositionFormat = "X = %1; Y = %2";
// %1 is the whole length and %2 the last segment: 12.5 and 3 give "Длина = 12.5, последний сегмент
// = 3".
inline constexpr const char* kStatusDistanceFormat = "Длина = %1, последний сегмент = %2";
inline constexpr const char* kStatusSquareFormat = "Площадь = %1, периметр = %2";

// In Qt an ampersand makes the next letter the entry's Alt key and is not shown itself. The
// letters of this group, К, Р, В, и and ?, differ, so each one picks a single entry.
inline constexpr const char* kMenuMap = "&Карта";
inline constexpr const char* kMenuMode = "&Режим";
inline constexpr const char* kMenuView = "&Вид";
inline constexpr const char* kMenuToolbars = "Панели &инструментов";
inline constexpr const char* kMenuHelp = "&?";

inline constexpr const char* kToolbarMode = "Режим";
inline constexpr const char* kToolbarMap = "Карта";
inline constexpr const char* kToolbarHelp = "Помощь";

// One action of the main window: caption, hint (null: none), image (-1: none),
// shortcut and a second one, in Qt's portable key names.
struct TActionText {
  // Carries the ampersand for the menu letter; where the hint repeats the same words it leaves the
  // ampersand out.
  const char* Caption;
  const char* Hint;
  // 0 is a real image, used by kActionPrint, so test for "none" by comparing with -1, not with
  // zero. Two actions may share an image.
  int ImageIndex;
  // Null when the action has no key, as in kActionViewStatusbar; check before building a key
  // sequence or a help row from it.
  const char* ShortCut;
  // Last and defaulted, so that most entries can stop after four values. The entries are filled by
  // position: a field inserted earlier would shift the values in all of them.
  const char* ShortCut2 = nullptr;
};

inline constexpr TActionText kActionModeInfo{"&Информация по объектам", "Информация по объектам", 2, "F"};
inline constexpr TActionText kActionModeZoomIn{"У&величение изображения", "Увеличение изображения", 3, "I"};
inline constexpr TActionText kActionModeZoomOut{"У&меньшение изображения", "Уменьшение изображения", 4, "O"};
inline constexpr TActionText kActionModePan{"Перемещение &изображения", "Перемещение изображения", 5, "P"};
inline constexpr TActionText kActionModeDistance{"Измерение &расстояний", "Измерение расстояний", 6, "D"};
inline constexpr TActionText kActionModeSquare{"Измерение &площадей", "Измерение площадей", 7, "S"};
// The actions that choose the modes, in the order of the mode table.
inline constexpr const TActionText* kModeActions[] = {&kActionModeInfo, &kActionModeZoomIn,   &kActionModeZoomOut,
                                                     &kActionModePan,  &kActionModeDistance, &kActionModeSquare};
inline constexpr TActionText kActionHelpAbout{"О &программе...", "О программе", 12, "Ctrl+F1"};
inline constexpr TActionText kActionHelpHelp{"&Помощь", "Помощь", 10, "F1"};
inline constexpr TActionText kActionMapZoomIn{"У&величить сейчас", "Увеличить сейчас", 17, "Ctrl+I"};
inline constexpr TActionText kActionMapZoomOut{"У&меньшить сейчас", "Уменьшить сейчас", 16, "Ctrl+O"};
inline constexpr TActionText kActionMapZoomToMap{"Вписать всю &карту", "Вписать всю карту", 13, "Ctrl+M"};
inline constexpr TActionText kActionPrint{"&Печать", "Печать", 0, "Ctrl+P"};
// Shares image 0 with kActionPrint; the closing null is the absent shortcut.
inline constexpr TActionText kActionMapPrintPreview{"Предварительный п&росмотр...", "Предварительный просмотр печати",
                                                    0, nullptr};
// Backspace is the main key and Alt+Left the second. kActionMapNextView has the matching pair the
// other way round, Alt+Right first, so a display of ShortCut alone shows Backspace here and
// Alt+Right there.
inline constexpr TActionText kActionMapLastView{"Предыдущий &вид", nullptr, 15, "Backspace", "Alt+Left"};
inline constexpr TActionText kActionViewStatusbar{"Строка &статуса", nullptr, -1, nullptr};
inline constexpr TActionText kActionCommonExit{"Вы&ход", nullptr, 22, "Alt+X"};


// Finding objects, going to a point, the scale on screen.
inline constexpr TActionText kActionMapFind{"&Найти...", "Найти объект по названию", 25, "Ctrl+F"};
inline constexpr TActionText kActionMapGoTo{"Перейти к &координатам...", "Перейти к точке по координатам", 26,
                                          "Ctrl+G"};
inline constexpr TActionText kActionMapNextView{"С&ледующий вид", "Следующий вид", 27, "Alt+Right", "Shift+Backspace"};
// Has a hint and a shortcut but no image: each "none" value stands on its own and must be checked
// separately.
inline constexpr TActionText kActionMapCopyInfo{"&Копировать информацию", "Копировать информацию об объектах под указателем", -1, "Ctrl+C"};
inline constexpr TActionText kActionMapCopyImage{"Копировать карту как &рисунок", "Копировать видимую часть карты как рисунок", -1,
                                               "Ctrl+Shift+C"};
// Only a caption, not a TActionText, so a help row cannot point to it.
inline constexpr const char* kCopyPositionCaption = "Копировать координаты";
inline constexpr TActionText kActionViewScaleBar{"&Масштабная линейка", nullptr, -1, nullptr};

// Where on the Earth: the pointer's coordinates and measures on the ellipsoid.
inline constexpr const char* kMenuPositionNotation = "&Координаты указателя";
// One of three notations for the pointer's position, with degrees, minutes and seconds, and map
// units, after it.
inline constexpr TActionText kActionViewDegrees{"В &градусах", nullptr, -1, nullptr};
inline constexpr TActionText kActionViewDegreesMinutes{"В градусах, &минутах, секундах", nullptr, -1, nullptr};
inline constexpr TActionText kActionViewMapUnits{"В &единицах карты", nullptr, -1, nullptr};
// The hint names the alternative that the caption leaves out, the ellipsoid; kMeasuredOnPlane and
// kMeasuredOnEllipsoid label the same two choices in a measure's text.
inline constexpr TActionText kActionModeMeasureOnPlane{"Измерять на п&лоскости карты",
                                                     "Измерять в плоскости проекции, а не на эллипсоиде", -1, nullptr};
// %1 latitude, %2 longitude, each with its hemisphere.
inline constexpr const char* kStatusGeoPositionFormat = "%1; %2";
// The first two go with latitude, the next two with longitude. With %1 = "48 с. ш." and %2 = "2 в.
// д." the position format gives "48 с. ш.; 2 в. д.".
inline constexpr const char* kHemisphereNorth = "с. ш.";
inline constexpr const char* kHemisphereSouth = "ю. ш.";
inline constexpr const char* kHemisphereEast = "в. д.";
inline constexpr const char* kHemisphereWest = "з. д.";
// Appended to a measure's text: which figures are shown.
inline constexpr const char* kMeasuredOnEllipsoid = " (на эллипсоиде)";
// Starts with a space, as its ellipsoid twin does, because it follows a finished text; without it
// the words would run together.
inline constexpr const char* kMeasuredOnPlane = " (на плоскости карты)";
// Brings its own comma and degree sign, so the value goes in as a bare number: 90 gives ", азимут
// = 90°".
inline constexpr const char* kStatusAzimuthFormat = ", азимут = %1°";
inline constexpr const char* kPrintScaleFormat = "Масштаб %1";
inline constexpr const char* kGoToLongitude = "Долгота:";
inline constexpr const char* kGoToLatitude = "Широта:";
// Names neither a coordinate nor its limits, unlike kGoToOutsideFormat.
inline constexpr const char* kGoToOffMap = "Точка с такими координатами лежит вне карты";

// One row of the help window: the keys of an action (its image beside them)
// and then the keys the map itself answers with the same effect; a row
// without an action shows only the map's keys, without an image.
struct THelpRowText {
  // Check for null before reading keys or image. Rows here without an action all give MapKeys;
  // otherwise they would show no key at all.
  const TActionText* Action;
  const char* Description;
  // Text for the reader, not key names in Qt's notation: it may be a phrase such as "Колесо мыши",
  // so it cannot be parsed into a shortcut.
  const char* MapKeys = nullptr;
};

// Keeps the order of kModeActions.
inline constexpr THelpRowText kHelpModeRows[] = {
    {&kActionModeInfo, "Получение информации по объектам"}, {&kActionModeZoomIn, "Увеличение изображения"},
    {&kActionModeZoomOut, "Уменьшение изображения"},        {&kActionModePan, "Перемещение изображения"},
    {&kActionModeDistance, "Измерение расстояний"},         {&kActionModeSquare, "Измерение площадей"},
};
inline constexpr THelpRowText kHelpNavigationRows[] = {
    {&kActionMapZoomIn, "Увеличить изображение на 25%", "+"},
    {&kActionMapZoomOut, "Уменьшить изображение на 25%", "−"},
    {&kActionMapZoomToMap, "Вписать всю карту в окно", "Home"},
    {&kActionMapLastView, "Вернуться к предыдущему виду на карту"},
    {&kActionMapNextView, "Перейти к следующему виду на карту"},
    {nullptr, "Сдвинуть карту на десятую часть окна", "←, ↑, →, ↓"},
    {nullptr, "Сдвинуть карту на целое окно", "Shift+стрелка"},
    {nullptr, "Увеличить или уменьшить у указателя", "Колесо мыши"},
    {nullptr, "Сдвинуть карту вверх-вниз, влево-вправо", "Shift+колесо, Ctrl+колесо"},
    {nullptr, "Перетащить карту", "Правая или средняя кнопка"},
    {&kActionMapFind, "Найти объект по названию"},
    {&kActionMapGoTo, "Перейти к точке по координатам"},
};
// No row has an action, so all keys come from MapKeys. The 15° is plain text as well and must
// follow the step in the code.
inline constexpr THelpRowText kHelpMeasuringRows[] = {
    {nullptr, "Закончить (или правая кнопка мыши)", "Enter"},
    {nullptr, "Убрать последнюю точку", "BkSp"},
    {nullptr, "Отменить измерение", "Esc"},
    {nullptr, "Направление шагами по 15°", "Ctrl"},
    {nullptr, "Следующая точка по координатам", "Пробел"},
    {nullptr, "Меню ввода точек", "Shift+правая кнопка"},
};
// MapKeys stays null throughout: the keys shown, such as F1 or Ctrl+P, come from the actions and
// follow them when they change.
inline constexpr THelpRowText kHelpOtherRows[] = {
    {&kActionHelpHelp, "Краткая подсказка (данное окно)"},
    {&kActionHelpAbout, "Информация о программе"},
    {&kActionPrint, "Печать текущего видимого фрагмента карты"},
    {&kActionMapCopyInfo, "Копировать информацию об объектах под указателем"},
    {&kActionMapCopyImage, "Копировать видимую часть карты как рисунок"},
    {&kActionCommonExit, "Выход из программы"},
};

inline constexpr const char* kFindCaption = "Поиск объектов";
inline constexpr const char* kFindPrompt = "Название:";
// Filled with the object's text and its layer's name.
inline constexpr const char* kFindMatchFormat = "%1 — %2";
inline constexpr const char* kFindNothing = "Ничего не найдено";
// Filled with the number of matches shown.
inline constexpr const char* kFindCountFormat = "Найдено: %1";
// %1 is the number shown, not the number that match: 100 gives "Показаны первые 100; уточните
// запрос".
inline constexpr const char* kFindTruncatedFormat = "Показаны первые %1; уточните запрос";
inline constexpr const char* kGoToCaption = "Перейти к координатам";
inline constexpr const char* kTrackPointCaption = "Точка по координатам";
// Filled with a number in the user's notation.
inline constexpr const char* kGoToHintDegreesFormat =
    "Градусы: %1 или 48°51'24\" или 48 51 24 N;\nобе сразу: 48 51 N 2 21 E";
inline constexpr const char* kGoToEmptyFormat = "Не задана координата %1";
// %2 is the text as typed. Chained QString::arg calls fill the lowest marker first, so it goes in
// last and a "%1" inside it is not taken for a marker.
inline constexpr const char* kGoToNotNumberFormat = "Координата %1: «%2» не является числом";
// Sixty itself is refused by this wording: 48°59' fits, 48°60' does not.
inline constexpr const char* kGoToMinutesFormat = "Координата %1: минуты и секунды должны быть меньше 60";
// %1 names the coordinate, %2 and %3 are the lower and upper limits, in that order.
inline constexpr const char* kGoToRangeFormat = "Координата %1 должна быть от %2 до %3";
// Same markers in the same order as the range message, but here the limits are those of the map.
inline constexpr const char* kGoToOutsideFormat = "Точка вне карты: координата %1 должна быть от %2 до %3";

}  // namespace orvix::texts
