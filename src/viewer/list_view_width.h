#pragma once
// The layer list's width as a stored property: the list lives in a splitter,
// so its width is the splitter's first size rather than a widget property.

#include <QObject>

class QSplitter;

namespace orvix {

class TListViewWidth : public QObject {
  Q_OBJECT
  Q_PROPERTY(int Width READ Width WRITE SetWidth)
public:
  TListViewWidth(QSplitter& splitter, QObject* parent);
  int Width() const;
  // The map gets the rest of the splitter; it keeps its own minimum.
  void SetWidth(int value);

private:
  QSplitter& FSplitter;
};

}  // namespace orvix
