#include "container/track_commands.h"

#include <Qt>

#include "container/texts.h"

namespace orvix {
namespace {

using namespace container_texts;
using enum TTrackCommand;

constexpr TTrackMenuItem Separator{nullptr, -1, nullptr, 0, tcNone};

constexpr TTrackMenuItem Items[] = {
    {TrackCancel, 16, "Esc", Qt::Key_Escape, tcCancel},
    {TrackFinish, 18, "Enter", Qt::Key_Return, tcFinish},
    {TrackDeleteLast, 8, "Backspace", Qt::Key_Backspace, tcDeleteLastPoint},
    Separator,
    {TrackByCoordinates, 1733, "Space", Qt::Key_Space, tcByCoordinates},
    Separator,
    {TrackByMeasures, 1571, "Insert", Qt::Key_Insert, tcByMeasures},
    {TrackIntersection, 1580, "1", Qt::Key_1, tcIntersection},
    {TrackThreePoints, 1572, "2", Qt::Key_2, tcThreePoints},
    Separator,
    {TrackPolarResection, 1573, "3", Qt::Key_3, tcPolarResection},
    {TrackLinearResection, 1574, "4", Qt::Key_4, tcLinearResection},
    {TrackForwardAngular, 1575, "5", Qt::Key_5, tcForwardAngular},
    {TrackBackwardAngular, 1637, "6", Qt::Key_6, tcBackwardAngular},
    Separator,
    {TrackAlignment, 1576, "7", Qt::Key_7, tcAlignment},
    {TrackParallel, 1577, "8", Qt::Key_8, tcParallel},
    {TrackPerpendicularTo, 1578, "9", Qt::Key_9, tcPerpendicularTo},
    {TrackPerpendicularFrom, 1579, "0", Qt::Key_0, tcPerpendicularFrom},
};

}  // namespace

bool IsConstructionCommand(TTrackCommand command) {
  return command >= tcByMeasures && command <= tcByCoordinates;
}

std::span<const TTrackMenuItem> TrackMenuItems() { return Items; }

TTrackCommand ConstructionCommandOf(int key) {
  for (const TTrackMenuItem& item : Items)
    if (item.Caption && item.Key == key && IsConstructionCommand(item.Command)) return item.Command;
  return tcNone;
}

}  // namespace orvix
