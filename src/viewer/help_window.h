#pragma once

#include <QDialog>
#include <QString>
#include <QWidget>

namespace orvix {

class TImageList;

// A 17 x 17 box showing the image of an image list whose index is its tag.
class TImageBox : public QWidget {
  Q_OBJECT

public:
  TImageBox(const TImageList* images, int tag, QWidget* parent = nullptr);
  int Tag() const { return FTag; }

protected:
  // Paints the image at (0, 0), enabled, on every repaint.
  void paintEvent(QPaintEvent* event) override;

private:
  const TImageList* FImages;
  int FTag;
};

// The help window: a one-page summary of the keys and commands.
class TGrelvanMapViewerHelp : public QDialog {
  Q_OBJECT

public:
  // `images` is the main window's action image list, not owned.
  explicit TGrelvanMapViewerHelp(const TImageList& images, QWidget* owner = nullptr);

  const TImageList& Images;
};

// How the help window writes a key given in Qt's portable names: "BkSp"
// for Backspace, arrows for the arrow keys, the rest as it stands.
QString HelpKeyName(const QString& portableKey);

// Shows the help window modally over the active window.
void ShowMapViewerHelp(const TImageList& images);

}  // namespace orvix
