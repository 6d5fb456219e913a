#pragma once
// The viewer's application object: no C++ exception crosses Qt's event
// loop; an unhandled one is shown in the standard error message box and the
// program goes on. Silent aborts stay silent.

#include <exception>

#include <QApplication>

namespace orvix {

class THintManager;

// A hint manager as the viewer's application uses it: oval style, the
// viewer's hint timing, hints on.
THintManager* NewViewerHintManager(QObject* owner);

class TOrvixApplication : public QApplication {
  Q_OBJECT
public:
  TOrvixApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;

  // The application's one hint manager, oval style; the settings restore
  // its properties.
  THintManager* HintManager() const { return FHintManager; }

private:
  THintManager* FHintManager;
};

// Saves every open window's settings, as the desktop session ends.
void SaveSettingsOnSessionEnd();

// Shows the failure's message as the application's error message box.
void ShowException(const std::exception_ptr& error);

}  // namespace orvix
