/*
 * Sets up the application object and catches exceptions at the border to Qt. Whatever an event
 * handler throws ends up in notify, which hands it to ShowException; the constructor registers the
 * same function as the exception reporter. Settings are also saved when the session manager asks
 * for it.
 */
#include "viewer/application.h"

#include "container/refresher.h"
#include "container/silent_abort.h"
#include "ui/hint_manager.h"
#include "viewer/qt_translations.h"
#include "storage/storage.h"
#include "viewer/simple_message.h"
#include "viewer/texts.h"

namespace orvix {

THintManager* NewViewerHintManager(QObject* owner) {
  auto* m = new THintManager(owner);
  m->SetStyle(THintStyle::hsOval);
  m->SetHintShortPause(60);
  m->SetHintHidePause(5000);
  m->SetHintPause(500);
  m->SetAppShowHint(true);
  return m;
}

TOrvixApplication::TOrvixApplication(int& argc, char** argv)
    : QApplication(argc, argv), FHintManager(NewViewerHintManager(this)) {
  SetExceptionReporter(ShowException);
  InstallQtTranslations(*this);
  // The desktop session may end without closing the windows: keep the settings now.
  connect(this, &QGuiApplication::commitDataRequest, this, [](QSessionManager&) { SaveSettingsOnSessionEnd(); });
}

void SaveSettingsOnSessionEnd() {
  try {
    TStorage::SaveAll();
  } catch (const std::exception&) {
    // The session is ending; there is no one left to tell.
  }
}

bool TOrvixApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowException(std::current_exception());
    // The receiver's own answer was lost with the exception; true tells Qt that the event is dealt
    // with.
    return true;
  }
}

// The pointer must not be null, as it is rethrown to find its type. The handlers run from special
// to general: bad_alloc derives from std::exception and would otherwise show its what() text
// instead of the out-of-memory message.
void ShowException(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const ESilentAbort&) {
  } catch (const std::bad_alloc&) {
    ShowSimpleMessage(QString::fromUtf8(texts::kOutOfMemory), QMessageBox::Critical);
  } catch (const std::exception& e) {
    ShowSimpleMessage(QString::fromUtf8(e.what()), QMessageBox::Critical);
  } catch (...) {
    ShowSimpleMessage(QString::fromUtf8(texts::kUnknownFailure), QMessageBox::Critical);
  }
}

}  // namespace orvix
