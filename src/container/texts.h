/*
 * Keeps the wording shown to users apart from the code that shows it. The constants are inline, so
 * several sources can include them without clashing definitions. The tracking captions reach the
 * menu through the item table in track_commands.cpp, and TrackMenu decodes them with
 * QString::fromUtf8, so the literals must stay UTF-8.
 */
#pragma once
// User-visible texts of the container folder (UTF-8).

namespace orvix::container_texts {

inline constexpr const char* BadTransformatorParams =
    "Неверные параметры при создании TContainerTransformator";

// Captions of the interaction modes: caption, two-line long caption, hint.
inline constexpr const char* QuickInfoCaption = "Информация";
// The \r\n splits a long caption into its two lines; keep exactly one when rewording.
inline constexpr const char* QuickInfoLongCaption = "Получение краткой\r\nинформации по объекту";
inline constexpr const char* QuickInfoHint = "Режим получения краткой информации по объекту";
inline constexpr const char* ZoomInCaption = "Увеличение";
inline constexpr const char* ZoomInLongCaption = "Увеличение\r\nизображения";
inline constexpr const char* ZoomInHint = "Режим увеличения изображения";
inline constexpr const char* ZoomOutCaption = "Уменьшение";
inline constexpr const char* ZoomOutLongCaption = "Уменьшение\r\nизображения";
inline constexpr const char* ZoomOutHint = "Режим уменьшения изображения";
inline constexpr const char* PanCaption = "Панорамирование";
inline constexpr const char* PanLongCaption = "Панорамирование\r\nизображения";
inline constexpr const char* PanHint = "Режим панорамирования изображения";
inline constexpr const char* MeasureDistanceCaption = "Измерение расстояний";
inline constexpr const char* MeasureDistanceLongCaption = "Измерение\r\nрасстояний";
inline constexpr const char* MeasureDistanceHint = "Режим измерения расстояний";
inline constexpr const char* MeasureSquareCaption = "Измерение площадей";
inline constexpr const char* MeasureSquareLongCaption = "Измерение\r\nплощадей";
inline constexpr const char* MeasureSquareHint = "Режим измерения площадей";

// Message for a tracking state that is created without a container.
inline constexpr const char* TrackStateWithoutContainer =
    "При создании состояния трассировки необходимо указать контейнер";

// Items of the tracking menu; "-" is a separator.
inline constexpr const char* TrackCancel = "Отменить ввод";
// TrackMenu appends a tab and the key name to each caption. A caption must therefore hold no tab
// of its own, and a single ampersand would be taken by Qt as a mnemonic mark.
inline constexpr const char* TrackFinish = "Закончить";
inline constexpr const char* TrackDeleteLast = "Удалить последнюю точку";
// From here on the captions belong to construction commands and end in an ellipsis, unlike the
// three above, which act on the points already entered.
inline constexpr const char* TrackByCoordinates = "По координатам...";
inline constexpr const char* TrackByMeasures = "По промерам...";
inline constexpr const char* TrackIntersection = "Пересечение двух отрезков...";
inline constexpr const char* TrackThreePoints = "По трем точкам...";
inline constexpr const char* TrackPolarResection = "Полярная засечка...";
inline constexpr const char* TrackLinearResection = "Линейная засечка...";
inline constexpr const char* TrackForwardAngular = "Прямая угловая засечка...";
inline constexpr const char* TrackBackwardAngular = "Обратная угловая засечка...";
inline constexpr const char* TrackAlignment = "Створная засечка...";
inline constexpr const char* TrackParallel = "Параллельно створу...";
inline constexpr const char* TrackPerpendicularTo = "Перпендикуляр в створ...";
inline constexpr const char* TrackPerpendicularFrom = "Перпендикуляр от створа...";

}  // namespace orvix::container_texts
