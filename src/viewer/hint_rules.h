#pragma once
// Where the window's hints show: beside the control under the pointer, never
// in the status bar, whose panels keep the pointer's coordinates and the
// measures at all times. An action made without a hint shows none at all
// (Qt would otherwise show its caption).

#include <QObject>

class QAction;
class QMainWindow;

namespace orvix {

class THintRules : public QObject {
  Q_OBJECT
public:
  explicit THintRules(QMainWindow& window);

  static void MarkWithoutHint(QAction& action);
  static bool HasHint(const QAction& action);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QMainWindow& FWindow;
};

}  // namespace orvix
