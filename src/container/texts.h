/*
 * Holds the Russian captions of the modes and the tracking menu, with two messages about wrong
 * creation parameters, as plain C strings. Inline constants give each text one definition, however
 * many sources include the header. The bytes are UTF-8: turn them into a QString with fromUtf8, as
 * the tracking menu does, since fromLatin1 would garble the Cyrillic.
 */
#pragma once
// User-visible texts of the container folder (UTF-8).

namespace orvix::container_texts {

inline constexpr const char* kBadTransformatorParams =
    "Неверные параметры при создании TContainerTransformator";

// Captions of the interaction modes: caption, two-line long caption, hint.
inline constexpr const char* kQuickInfoCaption = "Информация";
// The line break is part of the text and sets where the caption splits; keep one in each long
// caption so that it stays at two lines.
inline constexpr const char* kQuickInfoLongCaption = "Получение краткой\r\nинформации по объекту";
inline constexpr const char* kQuickInfoHint = "Режим получения краткой информации по объекту";
inline constexpr const char* kZoomInCaption = "Увеличение";
inline constexpr const char* kZoomInLongCaption = "Увеличение\r\nизображения";
inline constexpr const char* kZoomInHint = "Режим увеличения изображения";
inline constexpr const char* kZoomOutCaption = "Уменьшение";
inline constexpr const char* kZoomOutLongCaption = "Уменьшение\r\nизображения";
inline constexpr const char* kZoomOutHint = "Режим уменьшения изображения";
inline constexpr const char* kPanCaption = "Панорамирование";
inline constexpr const char* kPanLongCaption = "Панорамирование\r\nизображения";
inline constexpr const char* kPanHint = "Режим панорамирования изображения";
inline constexpr const char* kMeasureDistanceCaption = "Измерение расстояний";
inline constexpr const char* kMeasureDistanceLongCaption = "Измерение\r\nрасстояний";
inline constexpr const char* kMeasureDistanceHint = "Режим измерения расстояний";
inline constexpr const char* kMeasureSquareCaption = "Измерение площадей";
inline constexpr const char* kMeasureSquareLongCaption = "Измерение\r\nплощадей";
inline constexpr const char* kMeasureSquareHint = "Режим измерения площадей";

inline constexpr const char* kTrackStateWithoutContainer =
    "При создании состояния трассировки необходимо указать контейнер";

// Items of the tracking menu; "-" is a separator.
inline constexpr const char* kTrackCancel = "Отменить ввод";
// Keep tabs and single ampersands out of the menu texts: the menu adds a tab and the key's name,
// which Qt shows in the shortcut column, and Qt takes an ampersand as the mark of a mnemonic.
inline constexpr const char* kTrackFinish = "Закончить";
inline constexpr const char* kTrackDeleteLast = "Удалить последнюю точку";
inline constexpr const char* kTrackByCoordinates = "По координатам...";
inline constexpr const char* kTrackByMeasures = "По промерам...";
inline constexpr const char* kTrackIntersection = "Пересечение двух отрезков...";
inline constexpr const char* kTrackThreePoints = "По трем точкам...";
inline constexpr const char* kTrackPolarResection = "Полярная засечка...";
inline constexpr const char* kTrackLinearResection = "Линейная засечка...";
inline constexpr const char* kTrackForwardAngular = "Прямая угловая засечка...";
inline constexpr const char* kTrackBackwardAngular = "Обратная угловая засечка...";
inline constexpr const char* kTrackAlignment = "Створная засечка...";
inline constexpr const char* kTrackParallel = "Параллельно створу...";
inline constexpr const char* kTrackPerpendicularTo = "Перпендикуляр в створ...";
// A new item needs more than its text: a row in kItems gives it the key, the image and the
// command, and the row's place there sets its place on the menu.
inline constexpr const char* kTrackPerpendicularFrom = "Перпендикуляр от створа...";

}  // namespace orvix::container_texts
