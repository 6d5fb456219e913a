#pragma once
// User-visible texts of the container folder (UTF-8).

namespace orvix::container_texts {

inline constexpr const char* BadTransformatorParams =
    "Неверные параметры при создании TContainerTransformator";

// Captions of the interaction modes: caption, two-line long caption, hint.
inline constexpr const char* QuickInfoCaption = "Информация";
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

}  // namespace orvix::container_texts
