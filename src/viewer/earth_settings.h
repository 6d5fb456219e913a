#pragma once
// The user's choices about the Earth, kept with the window's settings: how
// the pointer's position is written and whether measures are taken in the
// plane of the map instead of on the ellipsoid.

#include <functional>

#include <QObject>

namespace orvix {

class TEarthSettings : public QObject {
  Q_OBJECT
public:
  enum class TPositionNotation { pnDegrees, pnDegreesMinutesSeconds, pnMapUnits };
  Q_ENUM(TPositionNotation)
  Q_PROPERTY(TPositionNotation Notation READ Notation WRITE SetNotation)
  Q_PROPERTY(bool MeasureOnPlane READ MeasureOnPlane WRITE SetMeasureOnPlane)

  explicit TEarthSettings(QObject* parent) : QObject(parent) {}

  TPositionNotation Notation() const { return FNotation; }
  void SetNotation(TPositionNotation value);
  bool MeasureOnPlane() const { return FMeasureOnPlane; }
  void SetMeasureOnPlane(bool value);

  // Either choice changed.
  std::function<void()> OnChange;

private:
  void DoChange();

  TPositionNotation FNotation = TPositionNotation::pnDegrees;
  bool FMeasureOnPlane = false;
};

using TPositionNotation = TEarthSettings::TPositionNotation;

}  // namespace orvix
