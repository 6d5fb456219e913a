/*
 * Shared constants for failure texts: zlib_streams.cpp, for one, throws EDecompressionError with
 * kInflateError and EStreamError with kDeflateError.
 */
#pragma once
// Russian texts of the base library (UTF-8; turned into exception messages).

namespace orvix::base_texts {

inline constexpr const char* kReadError = "Ошибка чтения из потока";
inline constexpr const char* kWriteError = "Ошибка записи в поток";
// The %s follows "при считывании", so whatever fills it must be in the genitive, as
// kVersionObjectWord is.
inline constexpr const char* kVersionMismatch =
    "Необходимо обновить версию программы, т.к. произошла ошибка версии при считывании %s";
inline constexpr const char* kVersionObjectWord = "объекта";
inline constexpr const char* kInflateError = "Ошибка распаковки данных: поток повреждён";
inline constexpr const char* kDeflateError = "Ошибка сжатия данных";
inline constexpr const char* kBadCount = "Ошибка чтения из потока: неверное количество данных";
// The %s takes a string, so the megabyte figure has to be formatted as text first.
inline constexpr const char* kBudgetExceeded =
    "Карта слишком велика: для её чтения нужно больше памяти, чем отведено (%s МБ). Чтение остановлено";
inline constexpr const char* kCannotOpenFile = "Не удаётся открыть файл";

}  // namespace orvix::base_texts
