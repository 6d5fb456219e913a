#pragma once
// Russian texts of the document library (UTF-8; turned into exception messages).

namespace orvix::document_texts {

inline constexpr const char* kInvalidShapeType = "Неверный тип шейп-фигуры";
inline constexpr const char* kSignatureMismatch = "Данные не являются упакованной картой";
// What the writer refuses to store: %w what, %v its size, %l the format's limit.
inline constexpr const char* kTooLargeForFormat = "%w: %v — больше, чем может хранить формат карты (не более %l)";
inline constexpr const char* kLayerWord = "Слой";
inline constexpr const char* kTitleLength = "длина заголовка карты в байтах";
inline constexpr const char* kAuthorLength = "длина имени автора в байтах";
inline constexpr const char* kPasswordLength = "длина пароля в байтах";
inline constexpr const char* kIconBytes = "размер значка в байтах";
inline constexpr const char* kLayerCount = "число слоёв";
inline constexpr const char* kNameLength = "длина имени слоя в байтах";
inline constexpr const char* kPictureBytes = "размер рисунка в байтах";
inline constexpr const char* kObjectCount = "число объектов";
inline constexpr const char* kObjectTextLength = "длина текста объекта в байтах";
inline constexpr const char* kFullTextsTooLarge =
    "полные тексты вне кодировки Windows-1251 занимают больше 256 МБ — больше, чем может прочитать программа просмотра";
inline constexpr const char* kCannotReadProgram = "Не удаётся прочитать файл программы, в котором хранится карта";

// Defaults of a new document and layer.
inline constexpr const char* kDefaultTitle = "Просмотрщик";
inline constexpr const char* kDefaultAuthor = "ООО \"ОрвиксСофт\"";
inline constexpr const char* kDefaultLayerName = "Слой";

// Names of the versioned sections of the packed map (shown in version errors).
inline constexpr const char* kDocumentSection = "содержимое карты для вьюера";
inline constexpr const char* kLayerSection = "содержимое слоя карты для вьюера";
inline constexpr const char* kMapSignature = "Просмотрщик упакованных карт системы OrvixGIS";
// Why the map's coordinate system resource is not taken.
inline constexpr const char* kCrsTooLong = "ресурс системы координат слишком велик";
inline constexpr const char* kCrsBadLine = "в описании системы координат строка без ключа";
inline constexpr const char* kCrsRepeatedKey = "в описании системы координат ключ повторяется";
inline constexpr const char* kCrsBadName = "неверное имя системы координат";
inline constexpr const char* kCrsBadEpsg = "неверный код EPSG системы координат";
inline constexpr const char* kCrsBadWkt = "неверное описание WKT системы координат";
inline constexpr const char* kCrsBadPipeline = "неверное или не самодостаточное преобразование координат";
inline constexpr const char* kCrsBadEllipsoid = "неверные параметры эллипсоида";
inline constexpr const char* kCrsIncomplete = "в описании системы координат нет преобразования или эллипсоида";

}  // namespace orvix::document_texts
