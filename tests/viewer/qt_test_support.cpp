/*
 * Lets tests work the viewer's windows as a user would, without anyone at the screen. Modal
 * dialogs are caught by a timer that fires inside the dialog's own loop, so the polling has to
 * start before the call that opens the dialog. List helpers go through the view's model, and
 * messages are collected through a handler that is cleared, not restored, afterwards, so catchers
 * must not be nested.
 */
#include "qt_test_support.h"

#include "base/memory_stream.h"
#include "viewer/simple_message.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTimer>

namespace orvix::test {

QString OutputPath(const QString& fileName) {
  return QDir(QStringLiteral(ORVIX_TEST_OUTPUT_DIR)).filePath(fileName);
}

void SaveScreenshot(QWidget& widget, const QString& fileName) {
  EXPECT_TRUE(widget.grab().save(OutputPath(fileName))) << fileName.toStdString();
}

void PollForModal(std::function<std::function<void()>()> probe) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, probe] {
    const auto action = probe();
    if (!action) return;
    timer->stop();
    // Deletion is deferred because the timer is still emitting the signal that runs this lambda.
    timer->deleteLater();
    action();
  });
  timer->start();
}

TViewerStartup StartupWith(std::vector<uint8_t> Map, std::vector<std::string>* Asked) {
  // The stream function keeps its own copy of Map, but Asked is only a pointer and has to outlive
  // the start-up.
  return {[Map] { return std::make_unique<TMemoryStream>(Map); },
          [Asked](const QString&, const std::string& Password) {
            if (Asked) Asked->push_back(Password);
            return true;
          }};
}

int ListRows(const QListView& List) { return List.model()->rowCount(); }

QString ListText(const QListView& List, int Row) { return List.model()->index(Row, 0).data().toString(); }

Qt::CheckState ListCheck(const QListView& List, int Row) {
  return Qt::CheckState(List.model()->index(Row, 0).data(Qt::CheckStateRole).toInt());
}

void SetListCheck(QListView& List, int Row, Qt::CheckState State) {
  List.model()->setData(List.model()->index(Row, 0), State, Qt::CheckStateRole);
}

void SetListRow(QListView& List, int Row) { List.setCurrentIndex(List.model()->index(Row, 0)); }

int ListRow(const QListView& List) { return List.currentIndex().row(); }

TMessageCatcher::TMessageCatcher() {
  SetSimpleMessageHandler([this](const QString& text) { Texts << text; });
}

TMessageCatcher::~TMessageCatcher() { SetSimpleMessageHandler({}); }

}  // namespace orvix::test
