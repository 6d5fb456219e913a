/*
 * Turns a caught exception into a two-line message by rethrowing it twice: first to choose the
 * opening line by type, then in Cause for its own words.
 */
#include "viewer/load_failure.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <new>

#include "base/errors.h"
#include "viewer/texts.h"

namespace orvix {
namespace {

QString Cause(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    // Multi-line causes (a system error in brackets) are kept on one line.
    return QString::fromUtf8(e.what()).replace(QChar('\r'), QChar(' ')).replace(QChar('\n'), QChar(' '));
  } catch (...) {
    return QString::fromUtf8(texts::kUnknownFailure);
  }
}

// The format needs a %1 to take the name; an empty file selects the plain text instead.
QString WithFile(const char* format, const char* plain, const QString& file) {
  return file.isEmpty() ? QString::fromUtf8(plain) : QString::fromUtf8(format).arg(file);
}

}  // namespace

// The error must hold an exception, as rethrowing a null pointer is undefined.
QString MapLoadFailureText(const std::exception_ptr& error, const QString& file) {
  QString first;
  try {
    std::rethrow_exception(error);
  } catch (const EVersionMismatch&) {
    first = WithFile(texts::kMapTooNewFormat, texts::kMapTooNew, file);
  } catch (const std::bad_alloc&) {
    first = QString::fromUtf8(texts::kMapNoMemory);
  } catch (const EMemoryBudgetExceeded&) {
    first = QString::fromUtf8(texts::kMapNoMemory);
  } catch (...) {
    first = WithFile(texts::kMapDamagedFormat, texts::kMapDamaged, file);
  }
  // Here arg() binds to the cause format alone, so a %1 in the file name is left as it is.
  return first + QChar('\n') + QString::fromUtf8(texts::kMapFailureCauseFormat).arg(Cause(error));
}

QString OwnMapFileName() {
  // An unset variable reads as empty, too, and falls back to the running executable.
  const QString packed = qEnvironmentVariable("ORVIX_PACKED_FILE");
  return QFileInfo(packed.isEmpty() ? QCoreApplication::applicationFilePath() : packed).fileName();
}

}  // namespace orvix
