#pragma once
// The commands of a tracking: what its menu offers and its keys do without
// the menu. The numbers are those the TrackCommand hook of a descendant
// reads from TrackCommandCode; keep them.

#include <cstdint>
#include <span>

namespace orvix {

enum class TTrackCommand : int32_t {
  tcNone = -1,
  tcCancel = 0,
  tcFinish = 1,
  tcDeleteLastPoint = 2,
  // The construction commands: they reach only the TrackCommand hook.
  tcByMeasures = 10,
  tcThreePoints = 11,
  tcPolarResection = 12,
  tcLinearResection = 13,
  tcForwardAngular = 14,
  tcAlignment = 15,
  tcParallel = 16,
  tcPerpendicularTo = 17,
  tcPerpendicularFrom = 18,
  tcIntersection = 19,
  tcBackwardAngular = 20,
  tcByCoordinates = 21,
};

bool IsConstructionCommand(TTrackCommand command);

// One item of the tracking menu; a null caption is a separator.
struct TTrackMenuItem {
  const char* Caption;
  int ImageIndex;
  const char* KeyName;  // shown beside the caption
  int Key;              // the Qt key that gives the command without the menu
  TTrackCommand Command;
};

std::span<const TTrackMenuItem> TrackMenuItems();

// The construction command of a key, or tcNone.
TTrackCommand ConstructionCommandOf(int key);

}  // namespace orvix
