/*
 * Holds the wording as plain constants, with no logic or state, so a message can be reworded
 * without touching the code that reports it. Some texts are whole sentences; others are fragments
 * to be joined with a name, number or list, or patterns with a placeholder to fill. Leading and
 * trailing spaces, colons and placeholders are therefore part of what a user of the constant
 * relies on. Being inline, each constant is one object in the whole program, however many sources
 * include the header.
 */
#pragma once
// Russian messages of `orvix pack` and `orvix info` (UTF-8).

namespace orvix::tool::pack_texts {

inline constexpr const char* kPackUsage = "использование: orvix pack MANIFEST.json -o OUTPUT [--viewer VIEWER | --portable] [--map-only] [--force] [--timeout SECONDS]";
inline constexpr const char* kInfoUsage = "использование: orvix info [--summary] FILE";
inline constexpr const char* kManifestError = "Ошибка в описании карты";
inline constexpr const char* kCannotRead = "не удаётся прочитать файл";
inline constexpr const char* kNotJson = "файл не является документом JSON";
inline constexpr const char* kUnknownKey = "неизвестный ключ";
inline constexpr const char* kDuplicateKey = "ключ повторяется в одном объекте:";
inline constexpr const char* kWrongType = "неверный тип значения";
inline constexpr const char* kMissingKey = "не задан обязательный ключ";
inline constexpr const char* kBadUnit = "неизвестная единица измерения";
inline constexpr const char* kBadWebSite = "ожидается адрес сайта, начинающийся с http:// или https://, без пробелов";
inline constexpr const char* kBadEMail = "ожидается адрес почты вида имя@домен, без пробелов и знаков ?&:/,;<>\"";
inline constexpr const char* kBadColor = "неверный цвет (ожидается \"#RRGGBB\" или \"system:N\")";
inline constexpr const char* kBadVersion = "версия должна быть 1 или 2";
inline constexpr const char* kBadRange = "значение вне допустимого диапазона";
inline constexpr const char* kNotEmf = "файл не является рисунком EMF";
inline constexpr const char* kNotIcon = "файл не является значком .ico";
inline constexpr const char* kBadGeometry = "неверная геометрия объекта";
inline constexpr const char* kCannotReadFeature = "не удаётся прочитать объект";
inline constexpr const char* kNoViewer = "не найдена программа просмотра";
inline constexpr const char* kCannotWrite = "Не удаётся записать файл";
inline constexpr const char* kPictureAndStyle = "слой не может иметь и рисунок, и стиль";
inline constexpr const char* kNoExtentToDraw = "у слоя нет охвата, в который можно нарисовать объекты";
inline constexpr const char* kNotRegularFile = "это не обычный файл";
// Takes one %s, so the limit has to be passed as text: an integer handed to printf here would be
// undefined behaviour.
inline constexpr const char* kFileTooLarge = "файл больше %s байт — наибольшего размера, который может хранить карта";
inline constexpr const char* kOutputIsFolder = "на этом месте находится папка";
inline constexpr const char* kOutputNotRegular = "на этом месте находится не обычный файл (устройство, канал или сокет)";
inline constexpr const char* kOutputIsInput = "это один из исходных файлов карты";
inline constexpr const char* kOutputReadOnly = "файл защищён от записи; чтобы заменить его, укажите --force";
// Breaks off at "нет знаков" (has no characters), so the characters in question must be added
// after it.
inline constexpr const char* kPasswordOutsideCodePage =
    "карта хранит пароль по одному байту на знак в кодировке Windows-1251, а в ней нет знаков";
inline constexpr const char* kNumberOutOfRange = "число вне допустимого диапазона";
inline constexpr const char* kLineWord = "строка";
// Speaks of a character, not a byte: after "ёж" the next one is знак 3, though the two letters
// take four bytes in UTF-8.
inline constexpr const char* kColumnWord = "знак";
inline constexpr const char* kNoMapInProgram = "Ресурс ORVIX_VIEWER_DATA не найден: в программе нет карты";
// The genitive plural suits a number set apart, as in "пропущено: 1", so no separate forms for
// one, few and many are needed.
inline constexpr const char* kSkippedObjects = "объектов без текста пропущено";
inline constexpr const char* kBadTemplate = "незакрытая или пустая фигурная скобка в шаблоне текста";
inline constexpr const char* kBadTemplateBracket =
    "незакрытая или лишняя квадратная скобка в шаблоне текста (сами скобки пишутся как [[ и ]])";
inline constexpr const char* kUnknownField = "в шаблоне неизвестное поле";
// The 1000 is spelled out in the text, so it has to change together with the limit that the
// template reader applies.
inline constexpr const char* kTooManyFields = "в шаблоне текста больше 1000 полей и необязательных частей";
inline constexpr const char* kCrsWithoutPipeline = "система координат не выражается преобразованием PROJ";
inline constexpr const char* kCrsNotStored = "система координат не записана в карту";
inline constexpr const char* kUnknownCrs = "неизвестная система координат";
inline constexpr const char* kCannotOpenSource = "не удаётся открыть источник данных";
// Ends in "из" (of), so the sentence is complete only with the layer names after it.
inline constexpr const char* kChooseLayer = "в источнике несколько слоёв, укажите \"layer\" из";
inline constexpr const char* kUnknownLayer = "в источнике нет слоя";
inline constexpr const char* kBadFilter = "неверное условие отбора";
inline constexpr const char* kFilterWithSemicolon = "в условии отбора не может быть «;»: это одно условие, не несколько команд";
inline constexpr const char* kNetworkNotAllowed = "источник читается по сети; разрешите это ключом \"allowNetwork\": true";
inline constexpr const char* kUnsupportedVirtualFile = "из виртуальных файловых систем GDAL источником могут быть только архивы /vsizip/, /vsigzip/, /vsitar/";
// Two %s in a fixed order, first the source, then the seconds; both are text, so swapped arguments
// would still compile.
inline constexpr const char* kSourceTimedOut = "Чтение источника %s прервано: больше %s с";
inline constexpr const char* kCannotTransform = "не удаётся перевести координаты слоя в систему карты";
inline constexpr const char* kCannotTransformFeature = "не удаётся перевести в систему карты координаты объекта";
inline constexpr const char* kNoCrs = "у источника нет системы координат, задайте \"sourceCrs\"";
inline constexpr const char* kBothSources = "задайте либо \"source\", либо \"geojson\"";
inline constexpr const char* kBadClass = "класс должен задавать \"value\" или \"min\"/\"max\"";
inline constexpr const char* kNoClassField = "для классов не задано поле \"classField\"";
inline constexpr const char* kThickScreenStroke = "линия толще 1 пикселя экрана рисуется в 1 пиксель; для толстых линий задайте \"strokeWidthUnits\": \"map\"";
// A scale compares lengths: at 1:10000 a centimetre of paper is 100 m of ground, which becomes a
// number of map units only when the unit's length is known.
inline constexpr const char* kScaleWithoutUnits = "масштаб 1:N требует единиц координат карты";
inline constexpr const char* kProgressFeatures = "чтение объектов";
inline constexpr const char* kProgressPictures = "рисование слоёв";
// The account of texts outside the code page: the count (1, 2..4, 5 and
// more), whether the full forms were kept, then the first few texts as
// "исходный → упрощённый".
inline constexpr const char* kFullTextsOne = "%n текст содержит знаки вне кодировки Windows-1251";
// %n is a mark to be replaced in the string, not a printf conversion: printf would take it as an
// order to store a number through a pointer. Russian picks the form by the last digits: 1 and 21
// take "текст", 2 and 22 "текста", 5, 11 and 12 "текстов".
inline constexpr const char* kFullTextsFew = "%n текста содержат знаки вне кодировки Windows-1251";
inline constexpr const char* kFullTextsMany = "%n текстов содержат знаки вне кодировки Windows-1251";
// Continues the sentence with the count, hence the "; " in front and the space at the end, after
// which the sample texts come. The pronoun "он" fits only the singular form; the plural one is
// next.
inline constexpr const char* kFullTextKept = "; он сохранён полностью, в основном потоке карты — в упрощённой записи: ";
inline constexpr const char* kFullTextsKept = "; они сохранены полностью, в основном потоке карты — в упрощённой записи: ";
// Has no pronoun for the texts, so one wording serves one text and many.
inline constexpr const char* kFullTextsNotKept = "; в выводе --map-only есть только поток карты, а в нём — упрощённая запись: ";
inline constexpr const char* kFullTextsDamaged =
    "ресурс ORVIX_FULL_TEXTS с полными текстами повреждён или не подходит к карте и не прочитан; тексты показаны в упрощённой записи из потока карты";
inline constexpr const char* kLabelsDropped = "подписей не поместилось ни в одном масштабе и опущено";
inline constexpr const char* kProgressBands = "подписи и знаки по масштабам";
// Names of the label layers of a scale band, as other readers list them.
inline constexpr const char* kLabelsLayer = " — подписи";
// A suffix with its own space and dash: a layer "Дороги" becomes "Дороги — знаки".
inline constexpr const char* kMarkersLayer = " — знаки";
inline constexpr const char* kShapesLayer = " — рисунок";
// Smaller in scale means a larger denominator: 1:50000 is мельче than 1:10000.
inline constexpr const char* kBandBelow = "мельче";
inline constexpr const char* kBandAbove = "крупнее";
inline constexpr const char* kBandNumber = "полоса";
inline constexpr const char* kBadLabelField = "ожидается поле в фигурных скобках, например \"{height}\"";
inline constexpr const char* kBadScaleBands = "ожидается список знаменателей масштаба больше 0";

}  // namespace orvix::tool::pack_texts
