#pragma once

#include <QApplication>
#include <QListView>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "viewer/main_window.h"

namespace orvix::test {

// Where tests leave their screenshots.
QString OutputPath(const QString& fileName);

// Saves what the widget shows as a PNG beside the test binary.
void SaveScreenshot(QWidget& widget, const QString& fileName);

// Runs `action` on the first modal dialog of type T once it is shown (the
// caller then enters the dialog's own loop, e.g. through exec()).
template <typename T>
void WhenModalShows(std::function<void(T*)> action);

// A start-up that opens Map and accepts the password, noting each one
// asked for in Asked when given.
TViewerStartup StartupWith(std::vector<uint8_t> Map, std::vector<std::string>* Asked = nullptr);

// The rows of the window's layer list, reached as a user's clicks reach them.
int ListRows(const QListView& List);
QString ListText(const QListView& List, int Row);
Qt::CheckState ListCheck(const QListView& List, int Row);
void SetListCheck(QListView& List, int Row, Qt::CheckState State);
void SetListRow(QListView& List, int Row);
int ListRow(const QListView& List);

// Collects the texts given to the simple message box while alive.
class TMessageCatcher {
public:
  TMessageCatcher();
  ~TMessageCatcher();
  QStringList Texts;
};

// Polls `probe` until it returns an action, then stops polling and runs it
// (stopping first, so an action that enters a loop is not started twice).
void PollForModal(std::function<std::function<void()>()> probe);

template <typename T>
void WhenModalShows(std::function<void(T*)> action) {
  PollForModal([action]() -> std::function<void()> {
    auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return {};
    return [action, dialog] { action(dialog); };
  });
}

}  // namespace orvix::test
