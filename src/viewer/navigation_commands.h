#pragma once
// The window's commands for finding the way on the map: find by name, go to
// a coordinate, the scale in the status bar and the scale bar over the map.

#include <functional>
#include <memory>
#include <optional>

#include <QString>

#include <QObject>

#include "geometry/flat_types.h"

class QDialog;
class QLabel;
class QWidget;

namespace orvix {

class TCopyCommands;
class TFindDialog;
class TMapFind;
class TMapMarks;
class TMapViewer;

class TNavigationCommands : public QObject {
  Q_OBJECT
  // Kept with the window's settings.
  Q_PROPERTY(bool ScaleBar READ ScaleBarVisible WRITE SetScaleBarVisible)
public:
  TNavigationCommands(TMapViewer& viewer, QWidget& owner);
  ~TNavigationCommands() override;

  // Opens (or brings back) the find window.
  void FindExecute();
  // The go-to dialog, then the map centred on the point with a marker.
  void GoToExecute();
  void SetScaleBarVisible(bool value);
  bool ScaleBarVisible() const;
  // The status panel shows the view's 1:N, empty when it has no ground scale.
  void UpdateScaleText();

  TMapMarks& Marks() { return *FMarks; }
  TMapFind& Find() { return *FFind; }
  TFindDialog* FindDialog() const { return FFindDialog; }
  QLabel* ScalePanel() const { return FScalePanel; }

  // The position panel's context menu copies the last position it showed.
  void AttachPositionPanel(QLabel& panel);
  void NotePosition(const TFlatPoint& p) { FPosition = p; }
  TCopyCommands& Copy() { return *FCopy; }

  // Tests replace the modal dialog: given it, answer whether it was accepted.
  std::function<bool(QDialog&)> RunDialog;

  // The go-to dialog under Caption, starting at Initial (map units): the
  // point typed in the map's units, or in degrees where the map's place on
  // the Earth is known; none when cancelled.
  std::optional<TFlatPoint> AskPoint(const TFlatPoint& initial, const QString& caption);

private:
  void GoTo(const TFlatPoint& p);

  TMapViewer& FViewer;
  QWidget& FOwner;
  TMapMarks* FMarks;
  std::unique_ptr<TMapFind> FFind;
  TFindDialog* FFindDialog = nullptr;
  QLabel* FScalePanel;
  std::unique_ptr<TCopyCommands> FCopy;
  TFlatPoint FPosition{0, 0};
};

}  // namespace orvix
