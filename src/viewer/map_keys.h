#pragma once
// The map's navigation keys (arrows, + and -, Home, Alt with Left or Right)
// reach the map whatever has the keyboard focus in its window: the layer
// list, a toolbar button or the splitter would otherwise take them without
// the user seeing why (Home in the list selects its first layer and so
// restricts object information to it). A field where text is typed and the
// menu bar keep their keys.

#include <QObject>

class QWidget;

namespace orvix {

class TMapViewer;

class TMapKeys : public QObject {
public:
  // Watches the keys typed in Window, which holds Viewer.
  TMapKeys(TMapViewer& viewer, QWidget& window);
  ~TMapKeys() override;

  // Whether a key typed in Receiver is left to it: it is the map itself,
  // outside the window, a field that edits text or the menu bar.
  bool LeftToReceiver(const QObject* receiver) const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TMapViewer& FViewer;
  QWidget& FWindow;
};

}  // namespace orvix
